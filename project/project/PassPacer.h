#pragma once
// Paces the run thread's passes: each pass begins at least one pass time
// after the previous pass really began. A pass that woke late therefore
// pushes the next one back, instead of letting two passes run back to back
// to catch up with a schedule.

#include <chrono>
#include <functional>

class PassPacer {
public:
    using Clock = std::chrono::steady_clock;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // The first pass is due one pass time from now.
    explicit PassPacer(Clock::duration passTime, SleepUntil sleepUntil = defaultSleep());

    // Returns when the next pass may begin; that moment is its beginning.
    void waitForPass();

private:
    static SleepUntil defaultSleep();

    Clock::duration passTime_;
    SleepUntil sleepUntil_;
    Clock::time_point previous_;
};
