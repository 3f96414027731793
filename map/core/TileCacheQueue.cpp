#include "map/core/TileCacheQueue.h"

#include "map/core/CacheFolders.h"

#include <QMutexLocker>

namespace core {

namespace {

constexpr unsigned long kPauseAfterStoreUs = 44;

}  // namespace

TileCacheQueue::TileCacheQueue() = default;

TileCacheQueue::~TileCacheQueue()
{
    Stop();
}

void TileCacheQueue::Stop()
{
    {
        QMutexLocker lock(&queueMutex_);
        stopping_ = true;
        stopped_ = true;
        wakeCondition_.wakeAll();
    }
    QMutexLocker start(&startMutex_);
    wait();
}

void TileCacheQueue::AddItem(CacheWriteItem item)
{
    {
        QMutexLocker lock(&queueMutex_);
        if (stopped_)
            return;
        queue_.push_back(std::move(item));
        if (running_) {
            wakeCondition_.wakeAll();
            return;
        }
        running_ = true;
    }
    // The thread that decided to end may still be returning from run();
    // join it before starting it again, or start() would find it running
    // and do nothing.
    QMutexLocker start(&startMutex_);
    wait();
    QThread::start(QThread::NormalPriority);
}

void TileCacheQueue::SetIdleTimeout(unsigned long ms)
{
    QMutexLocker lock(&queueMutex_);
    idleMs_ = ms;
}

void TileCacheQueue::run()
{
    QMutexLocker lock(&queueMutex_);
    for (;;) {
        while (!queue_.empty()) {
            const CacheWriteItem item = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            CacheFolders::Global()->database.StoreTile(item.GetImage(), item.GetMapType(), item.GetPosition(),
                                                      item.GetZoom());
            QThread::usleep(kPauseAfterStoreUs);
            lock.relock();
        }
        if (stopping_)
            break;
        if (!wakeCondition_.wait(&queueMutex_, idleMs_) && queue_.empty())
            break;
    }
    running_ = false;
}

}  // namespace core
