/*
 * Opens a dataset on another thread while the GUI thread polls its progress into a dialog the
 * caller owns. The dialog must have a range that fits values from 0 to 1000.
 */
#include "dialogs/wizard/DatasetLoading.h"

#include "project/dataset/OrvaneDataset.h"
#include "project/threads/BesideEventLoop.h"

#include <QProgressDialog>
#include <QPushButton>

bool openShowingProgress(const SPtr<OrvaneDataset>& dataset, const std::string& path, QProgressDialog& dialog)
{
    // Cancelling would hide the dialog and let the wizard be used while the
    // images are still read; it only stops the bar instead.
    bool cancelled = false;
    QObject::disconnect(&dialog, SIGNAL(canceled()), &dialog, SLOT(cancel()));
    const QMetaObject::Connection stopBar = QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancelled = true;
        // The disabled buttons show that the click was taken; the flag then keeps the bar where it
        // stands.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            button->setEnabled(false);
    });

    // Below the lowest progress of -1, so the first poll already moves the bar.
    float last = -2.0f;
    const bool opened = runBesideEventLoop([&] { return dataset->open(path); },
                                           [&] {
                                               const float now = dataset->progress();
                                               if (!cancelled && now > last) {
                                                   last = now;
                                                   // Maps -1 to 0, -0.25 to 750 and 0 to 1000.
                                                   dialog.setValue(static_cast<int>(1000 + 1000 * last));
                                               }
                                           });
    // The handler refers to local variables of this call, and the dialog lives on after it: left
    // connected, a later Cancel would write to a dead variable.
    QObject::disconnect(stopBar);
    return opened;
}
