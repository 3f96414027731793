#pragma once
// A thread that runs one job whenever it is asked to. Requests that arrive
// while the job runs are merged into one further run (their flags or-ed), so
// callers never wait and no queue of requests builds up.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CoalescingWorker {
public:
    using Job = std::function<void(unsigned flags)>;

    explicit CoalescingWorker(Job job);
    // Waits for a running job to end; requests not yet started are dropped.
    ~CoalescingWorker();

    CoalescingWorker(const CoalescingWorker&) = delete;
    CoalescingWorker& operator=(const CoalescingWorker&) = delete;

    void request(unsigned flags);

private:
    void run();

    const Job job_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    unsigned flags_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
