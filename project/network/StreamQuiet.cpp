#include "project/network/StreamQuiet.h"

#include <algorithm>

void StreamQuiet::picture(Clock::time_point now)
{
    if (last_) {
        // A pause of the stream is no interval between its pictures.
        const Clock::duration sample = std::min<Clock::duration>(now - *last_, kLongest);
        interval_ = interval_ ? (*interval_ * 7 + sample) / 8 : sample;
    }
    last_ = now;
}

StreamQuiet::Clock::duration StreamQuiet::quietAfter() const
{
    if (!interval_)
        return kUnmeasured;
    return std::clamp<Clock::duration>(*interval_ * 2, kShortest, kLongest);
}
