#pragma once
// Lets a recurring diagnostic line through at most once per interval and
// counts the occurrences held back in between, so that a peer sending
// millions of broken units costs a line a second, not a line each. Not
// thread-safe.

#include <chrono>
#include <cstdint>
#include <optional>

namespace orvane::decoder {

class LineThrottle {
public:
    using Clock = std::chrono::steady_clock;

    explicit LineThrottle(Clock::duration interval = std::chrono::seconds(1)) : interval_(interval) {}

    // One more occurrence. Answers how many occurrences a line written now
    // is to cover (this one and those held back before it), or 0 when it
    // is held back.
    std::uint64_t occurred();
    // The occurrences held back since the last line, for a closing line;
    // they count as told.
    std::uint64_t takeHeldBack();

private:
    Clock::duration interval_;
    std::optional<Clock::time_point> lastLine_;
    std::uint64_t heldBack_ = 0;
};

}  // namespace orvane::decoder
