/*
 * The interval runs from the last line let through, so occurrences held back do not extend it.
 */
#include "project/decoder/LineThrottle.h"

namespace orvane::decoder {

std::uint64_t LineThrottle::occurred()
{
    const Clock::time_point now = Clock::now();
    if (lastLine_ && now - *lastLine_ < interval_) {
        ++heldBack_;
        return 0;
    }
    lastLine_ = now;
    // With three held back this answers 4, and counting restarts at zero.
    return 1 + takeHeldBack();
}

std::uint64_t LineThrottle::takeHeldBack()
{
    const std::uint64_t held = heldBack_;
    heldBack_ = 0;
    return held;
}

}  // namespace orvane::decoder
