#pragma once
// A frame receiver for tests: keeps what the dataset hands over and
// lets the test wait, with a time-out, until enough has arrived.

#include "framework/core/GObjectHandle.h"
#include "project/frame/OrvaneFrame.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane::test {

class FrameCollector : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object))
            frames_.push_back(frame);
        else
            others_.push_back(object);
        arrived_.notify_all();
    }

    // What came that is not a frame, in order.
    std::vector<SPtr<Tarnel::GObject>> others()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return others_;
    }

    // The frames so far.
    std::vector<SPtr<OrvaneFrame>> arrived()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return frames_;
    }

    // How many frames came so far.
    std::size_t count()
    {
        std::lock_guard<std::mutex> lock(lock_);
        return frames_.size();
    }

    // The frames so far, once there are at least `count` or after `timeout`.
    std::vector<SPtr<OrvaneFrame>> waitFor(std::size_t count,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        std::unique_lock<std::mutex> lock(lock_);
        arrived_.wait_for(lock, timeout, [&] { return frames_.size() >= count; });
        return frames_;
    }

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<SPtr<OrvaneFrame>> frames_;
    std::vector<SPtr<Tarnel::GObject>> others_;
};

}  // namespace orvane::test
