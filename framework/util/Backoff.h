#pragma once
// How long to wait before trying again something that keeps failing: the
// first pause after one failure, twice as long after each further failure
// in a row, never longer than the ceiling. Header-only, so libraries that
// do not link the framework use it too.

#include <algorithm>
#include <chrono>

namespace Tarnel {

class Backoff {
public:
    using Duration = std::chrono::milliseconds;

    // A first pause under a millisecond is taken as one: doubling nothing
    // would never reach the ceiling.
    constexpr Backoff(Duration first, Duration ceiling)
        : first_(std::max(first, Duration(1))), ceiling_(std::max(ceiling, std::max(first, Duration(1))))
    {
    }

    // The pause after `failures` failures in a row; fewer than one counts
    // as one. Any count, however large, gives the ceiling at most.
    constexpr Duration pause(long long failures) const
    {
        Duration pause = first_;
        for (long long n = 1; n < failures && pause < ceiling_; ++n)
            pause *= 2;
        return std::min(pause, ceiling_);
    }

    constexpr Duration first() const { return first_; }
    constexpr Duration ceiling() const { return ceiling_; }

private:
    Duration first_;
    Duration ceiling_;
};

}  // namespace Tarnel
