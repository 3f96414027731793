#include "dialogs/progress/BackgroundWork.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// Escape would hide the dialog and give the windows back to the user while
// the work still runs; work that cannot be cancelled keeps its dialog.
class KeepOpen : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

bool runBesideEventLoop(const std::function<bool()>& work, const std::function<void()>& poll)
{
    std::atomic<bool> done{false};
    bool result = false;
    std::thread worker([&] {
        result = work();
        done.store(true);
    });

    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (poll)
            poll();
        if (done.load())
            loop.quit();
    });
    timer.start(10);
    loop.exec();

    worker.join();
    return result;
}

bool runShowingProgress(QWidget* parent, const QString& label, const std::function<bool()>& work,
                        const std::function<float()>& fraction)
{
    constexpr int steps = 1000;
    // No Cancel button: the work cannot be stopped half way.
    QProgressDialog dialog(label, QString(), 0, fraction ? steps : 0, parent);
    KeepOpen keepOpen;
    dialog.installEventFilter(&keepOpen);
    // Shown until the work has ended, also once the bar is full.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.show();
    return runBesideEventLoop(work, [&] {
        if (fraction)
            dialog.setValue(static_cast<int>(steps * qBound(0.0f, fraction(), 1.0f)));
    });
}
