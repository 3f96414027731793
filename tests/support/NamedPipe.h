#pragma once
// A named pipe that nobody writes to: opening it for reading blocks until a
// writer comes, which is how a file someone sent can try to hang a reader.

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::test {

class NamedPipe {
public:
    explicit NamedPipe(std::string path) : path_(std::move(path))
    {
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0) << path_;
    }

    const std::string& path() const { return path_; }

    // Opens and closes the writing end, so that a reader blocked on the pipe
    // goes on (and finds it empty). Fails when no reader holds it yet.
    bool release() const
    {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

private:
    std::string path_;
};

// Whether `done` became ready within the deadline. When it did not, the pipe
// is released until it is, so that a failing test still finishes.
inline bool readyWithin(const std::future<void>& done, const NamedPipe& pipe, std::chrono::seconds deadline)
{
    if (done.wait_for(deadline) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        pipe.release();
    return false;
}

// Runs `work` on another thread and answers whether it returned within the
// deadline.
inline bool returnsWithin(const std::function<void()>& work, const NamedPipe& pipe,
                          std::chrono::seconds deadline = std::chrono::seconds(20))
{
    return readyWithin(std::async(std::launch::async, work), pipe, deadline);
}

// The same for work that must run on this thread (a window is built on the
// thread of its application): a watchdog thread releases the pipe.
inline bool returnsHereWithin(const std::function<void()>& work, const NamedPipe& pipe,
                              std::chrono::seconds deadline = std::chrono::seconds(20))
{
    std::promise<void> finished;
    auto watchdog = std::async(std::launch::async,
                               [&pipe, deadline, done = finished.get_future()] { return readyWithin(done, pipe, deadline); });
    work();
    finished.set_value();
    return watchdog.get();
}

}  // namespace orvane::test
