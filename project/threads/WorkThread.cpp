/*
 * job_ is both the work and the busy mark: tryStart fills it, serve runs it and empties it, and
 * waitIdle waits for it to be empty.
 */
#include "project/threads/WorkThread.h"

#include <utility>

WorkThread& WorkThread::instance()
{
    static WorkThread thread;
    return thread;
}

WorkThread::~WorkThread()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool WorkThread::tryStart(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (job_ || stopping_)
        return false;
    if (!thread_.joinable())
        thread_ = std::thread([this] { serve(); });
    job_ = std::move(job);
    changed_.notify_all();
    return true;
}

void WorkThread::waitIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !job_; });
}

void WorkThread::serve()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ || stopping_; });
        // Tests the job, not stopping_, so a job accepted before the destructor ran is still
        // carried out.
        if (!job_)
            return;
        lock.unlock();
        job_();
        lock.lock();
        // Destroys the job's captures with the mutex held, so their destructors must not call back
        // into this class.
        job_ = nullptr;
        changed_.notify_all();
    }
}
