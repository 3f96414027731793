/*
 * Callers and the one thread meet in requested_, flags_ and stopping_, all guarded by mutex_; the
 * job itself runs with the mutex released.
 */
#include "project/threads/CoalescingWorker.h"

#include <utility>

CoalescingWorker::CoalescingWorker(Job job) : job_(std::move(job))
{
    thread_ = std::thread([this] { run(); });
}

CoalescingWorker::~CoalescingWorker()
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CoalescingWorker::request(unsigned flags)
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        requested_ = true;
        flags_ |= flags;
    }
    wake_.notify_one();
}

void CoalescingWorker::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_)
            return;
        // Taken and cleared before the unlock, so requests made during the job count as new: flags
        // 1 and 2 arriving then give one run with 3.
        const unsigned flags = std::exchange(flags_, 0u);
        requested_ = false;
        lock.unlock();
        job_(flags);
        lock.lock();
    }
}
