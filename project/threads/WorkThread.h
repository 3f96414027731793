#pragma once
// One thread kept for the process for the work the GUI thread waits on, and
// for work it hands off without waiting (freeing what it let go of), one
// work at a time. What the work allocates (opening a survey's project takes
// tens of megabytes) comes from that thread's own heap arena, where the
// memory of earlier work went back when it was freed. A new thread for each
// work takes whichever arena another short-lived thread left, and so touches
// fresh pages, whose first touch is costly here.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class WorkThread {
public:
    static WorkThread& instance();
    ~WorkThread();

    // Starts `job` on the thread when it is free; false while it runs other
    // work (a wait inside a wait), which then needs a thread of its own.
    bool tryStart(std::function<void()> job);
    // Until the started job has returned.
    void waitIdle();

private:
    WorkThread() = default;
    void serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool stopping_ = false;
    std::thread thread_;
};
