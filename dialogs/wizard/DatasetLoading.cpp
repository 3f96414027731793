#include "dialogs/wizard/DatasetLoading.h"

#include "project/dataset/OrvaneDataset.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <thread>

bool openShowingProgress(const SPtr<OrvaneDataset>& dataset, const std::string& path, QProgressDialog& dialog)
{
    std::atomic<bool> done{false};
    bool opened = false;
    std::thread loader([&] {
        opened = dataset->open(path);
        done.store(true);
    });

    // Cancelling would hide the dialog and let the wizard be used while the
    // images are still read; it only stops the bar instead.
    bool cancelled = false;
    QObject::disconnect(&dialog, SIGNAL(canceled()), &dialog, SLOT(cancel()));
    const QMetaObject::Connection stopBar = QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        cancelled = true;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            button->setEnabled(false);
    });

    QEventLoop loop;
    QTimer poll;
    float last = -2.0f;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const float now = dataset->progress();
        if (!cancelled && now > last) {
            last = now;
            dialog.setValue(static_cast<int>(1000 + 1000 * last));
        }
        if (done.load())
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    QObject::disconnect(stopBar);

    loader.join();
    return opened;
}
