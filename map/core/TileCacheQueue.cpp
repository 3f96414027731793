/*
 * Stores tiles in the database on a background thread. AddItem queues an item and starts the
 * thread if none is running; Run drains the queue and ends after an idle wait, so a later item
 * starts a new thread. queueMutex_ guards the queue and the flags, startMutex_ guards thread_.
 */
#include "map/core/TileCacheQueue.h"

#include "map/core/CacheFolders.h"

#include <chrono>

namespace core {

namespace {

constexpr int kPauseAfterStoreUs = 44;

}  // namespace

TileCacheQueue::TileCacheQueue() = default;

TileCacheQueue::~TileCacheQueue()
{
    Stop();
}

void TileCacheQueue::Stop()
{
    {
        std::unique_lock lock(queueMutex_);
        // Only the first call sets the deadline, so the destructor after an explicit Stop does not
        // prolong the flush.
        if (!stopping_)
            flushDeadline_ = std::chrono::steady_clock::now() + FinalFlushTime;
        stopping_ = true;
        stopped_ = true;
        wakeCondition_.notify_all();
    }
    // queueMutex_ is free again by now; Run needs it to finish, so joining under it would
    // deadlock.
    std::unique_lock start(startMutex_);
    if (thread_.joinable())
        thread_.join();
}

void TileCacheQueue::AddItem(CacheWriteItem item)
{
    {
        std::unique_lock lock(queueMutex_);
        if (stopped_)
            return;
        queue_.push_back(std::move(item));
        // While this is true the thread will look at the queue again before it ends.
        if (running_) {
            wakeCondition_.notify_all();
            return;
        }
        running_ = true;
    }
    // The thread that decided to end may still be returning; join it
    // before starting the next one.
    std::unique_lock start(startMutex_);
    if (thread_.joinable())
        thread_.join();
    thread_ = std::thread([this] { Run(); });
}

bool TileCacheQueue::IsRunning()
{
    std::unique_lock lock(queueMutex_);
    return running_;
}

void TileCacheQueue::SetIdleTimeout(unsigned long ms)
{
    std::unique_lock lock(queueMutex_);
    idleMs_ = ms;
}

void TileCacheQueue::Run()
{
    std::unique_lock lock(queueMutex_);
    for (;;) {
        while (!queue_.empty()) {
            // Once the time is up, the items still queued are dropped.
            if (stopping_ && std::chrono::steady_clock::now() >= flushDeadline_) {
                queue_.clear();
                break;
            }
            const CacheWriteItem item = std::move(queue_.front());
            queue_.pop_front();
            // Unlocked during the write and the pause, so AddItem does not wait for the database.
            lock.unlock();
            CacheFolders::Global()->database.StoreTile(item.GetImage(), item.GetMapType(), item.GetPosition(),
                                                      item.GetZoom());
            std::this_thread::sleep_for(std::chrono::microseconds(kPauseAfterStoreUs));
            lock.lock();
        }
        if (stopping_)
            break;
        const bool idle = wakeCondition_.wait_for(lock, std::chrono::milliseconds(idleMs_)) == std::cv_status::timeout;
        // An item may arrive just as the wait times out, hence the second check.
        if (idle && queue_.empty())
            break;
    }
    // Cleared under the same lock as the last look at the queue, so no item slips in between
    // unnoticed.
    running_ = false;
}

}  // namespace core
