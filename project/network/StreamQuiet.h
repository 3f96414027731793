#pragma once
// When a live stream has gone quiet: the decoder may hold pictures whose
// end, or whose turn, only the stream's next bytes would tell, and those
// must not wait for a sender that has stopped sending. Quiet is twice the
// usual interval between the stream's pictures (a picture's interval, with
// room for a network's jitter), within bounds. Pictures held for
// reordering come out only by emptying the decoder, which then waits for
// the next key picture: for them the stream must stay quiet longer.

#include <chrono>
#include <optional>

class StreamQuiet {
public:
    using Clock = std::chrono::steady_clock;

    // Before two pictures have come, and the bounds.
    static constexpr Clock::duration kUnmeasured = std::chrono::milliseconds(200);
    static constexpr Clock::duration kShortest = std::chrono::milliseconds(100);
    static constexpr Clock::duration kLongest = std::chrono::milliseconds(500);
    // Quiet for this long more, pictures held for reordering come out.
    static constexpr Clock::duration kSettled = kLongest;

    // A picture came out at `now`.
    void picture(Clock::time_point now = Clock::now());
    // How long the stream may be silent before it counts as quiet.
    Clock::duration quietAfter() const;

private:
    std::optional<Clock::time_point> last_;
    std::optional<Clock::duration> interval_;
};
