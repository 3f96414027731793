#include "dialogs/progress/BackgroundWork.h"

#include "project/threads/BesideEventLoop.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>

#include <utility>

namespace {

// Escape would hide the dialog and give the windows back to the user while
// the work still runs: the dialog stays until the work has ended, and
// Escape only asks the work to end early where it can.
class KeepOpen : public QObject {
public:
    explicit KeepOpen(std::function<void()> escape) : escape_(std::move(escape)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (escape_)
                escape_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> escape_;
};

}  // namespace

bool runShowingProgress(QWidget* parent, const QString& label, const std::function<bool()>& work,
                        const std::function<float()>& fraction, const std::function<void()>& cancel)
{
    constexpr int steps = 1000;
    QProgressDialog dialog(label, QString(), 0, fraction ? steps : 0, parent);
    QPushButton* cancelButton = nullptr;
    bool cancelled = false;
    const auto askToCancel = [&] {
        if (cancelled)
            return;
        cancelled = true;
        cancelButton->setEnabled(false);
        dialog.setLabelText(QCoreApplication::translate("BackgroundWork", "Cancelling ..."));
        cancel();
    };
    if (cancel) {
        cancelButton = new QPushButton(QCoreApplication::translate("BackgroundWork", "Cancel"));
        dialog.setCancelButton(cancelButton);
        // The dialog's own answer to Cancel hides it at once.
        QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, askToCancel);
    }
    KeepOpen keepOpen(cancel ? std::function<void()>(askToCancel) : nullptr);
    dialog.installEventFilter(&keepOpen);
    // Shown until the work has ended, also once the bar is full.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.show();
    return runBesideEventLoop(work, [&] {
        if (!fraction)
            return;
        const float share = fraction();
        if (share < 0) {
            dialog.setRange(0, 0);
        } else {
            dialog.setRange(0, steps);
            dialog.setValue(static_cast<int>(steps * qBound(0.0f, share, 1.0f)));
        }
    });
}
