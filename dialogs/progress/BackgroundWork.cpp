#include "dialogs/progress/BackgroundWork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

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
    QProgressDialog dialog(label, QString(), 0, fraction ? steps : 0, parent);
    dialog.setCancelButton(nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(0);
    dialog.show();
    return runBesideEventLoop(work, [&] {
        if (fraction)
            dialog.setValue(static_cast<int>(steps * qBound(0.0f, fraction(), 1.0f)));
    });
}
