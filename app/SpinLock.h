#pragma once
// A lock for hand-overs of a few instructions that many threads take at a
// high rate (the log terminal's pending messages): waiting threads spin
// briefly and then yield, instead of sleeping in the kernel, which costs more
// than the work the lock guards.

#include <atomic>
#include <thread>

class SpinLock {
public:
    void lock()
    {
        for (int spins = 0; locked_.exchange(true, std::memory_order_acquire); ++spins) {
            while (locked_.load(std::memory_order_relaxed)) {
                if (++spins > 64)
                    std::this_thread::yield();
            }
        }
    }

    void unlock() { locked_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> locked_{false};
};
