#include "project/threads/LeavableWork.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <pthread.h>

namespace {

// How soon a waiter that is asked to leave stops waiting.
constexpr std::chrono::milliseconds kLeavePoll{20};

// One work at a time. Never destroyed: a work left behind may still leave
// it while the process exits.
class OneAtATime {
public:
    static OneAtATime& instance()
    {
        static OneAtATime* gate = new OneAtATime;
        return *gate;
    }
    void enter()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        free_.wait(lock, [this] { return !busy_; });
        busy_ = true;
    }
    void leave()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
        }
        free_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable free_;
    bool busy_ = false;
};

// Shared by the work's thread and its waiter.
struct Job {
    LeavableWork::Work work;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

void runJob(const std::string& name, const std::shared_ptr<Job>& job)
{
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    OneAtATime::instance().enter();
    if (!job->stop)
        job->work(job->stop);
    // What the work holds goes before the next work may start.
    job->work = nullptr;
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        job->done = true;
    }
    job->finished.notify_all();
    OneAtATime::instance().leave();
}

}  // namespace

bool LeavableWork::run(const char* name, Work work, const std::atomic<bool>* leave)
{
    if (!leave) {
        const std::atomic<bool> never{false};
        OneAtATime::instance().enter();
        work(never);
        work = nullptr;
        OneAtATime::instance().leave();
        return true;
    }
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    // Detached: Quit must not wait for a work that cannot be stopped half way; the process ends with it.
    std::thread(runJob, std::string(name), job).detach();
    std::unique_lock<std::mutex> lock(job->mutex);
    while (!job->done) {
        if (leave->load()) {
            job->stop = true;
            return false;
        }
        job->finished.wait_for(lock, kLeavePoll);
    }
    return true;
}
