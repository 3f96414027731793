#include "project/threads/BesideEventLoop.h"

#include "project/threads/WorkThread.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

bool runBesideEventLoop(const std::function<bool()>& work, const std::function<void()>& poll)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    bool result = false;
    const auto job = [&] {
        result = work();
        done.store(true);
        // Ends the loop at once, not at its next poll; the loop outlives
        // this call, as the GUI thread waits for the job to return first.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    };
    std::thread worker;
    const bool shared = WorkThread::instance().tryStart(job);
    if (!shared)
        worker = std::thread(job);

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (poll)
            poll();
        if (done.load())
            loop.quit();
    });
    timer.start(10);
    loop.exec();

    if (shared)
        WorkThread::instance().waitIdle();
    else
        worker.join();
    return result;
}
