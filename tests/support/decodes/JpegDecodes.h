#pragma once
// Counts the JPEG pictures this process decodes, from libjpeg's own calls:
// the program carries a stand-in for the library's jpeg_start_decompress
// that passes each call on and notes what it decodes, whoever calls it (the
// frames' reader, the toolkit's JPEG plug-in). A program that links this
// library must export its symbols (ENABLE_EXPORTS), so that the libraries'
// calls reach the stand-in.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace orvane::test {

// Whole pictures of width x height decoded so far (reduced decodes, as
// thumbnails are made, do not count).
int fullJpegDecodes(int width, int height);

// Runs `hook` on the decoding thread each time a decode starts, after its
// header was read and before the library takes in any scan; none when
// empty.
void onDecodeStart(std::function<void()> hook);

// While it lives, each decode that starts is held on its own thread until
// `release`, asked there, answers true (for at most a minute): a test acts
// while a decode is under way.
class HeldDecodes {
public:
    explicit HeldDecodes(std::function<bool()> release);
    ~HeldDecodes();
    HeldDecodes(const HeldDecodes&) = delete;
    HeldDecodes& operator=(const HeldDecodes&) = delete;

    // Waits until a decode is held; false after a minute without one.
    bool waitForOne();
    // Whether every decode held so far was let go by `release`, not by the
    // minute.
    bool released() const { return !timedOut_; }

private:
    std::mutex lock_;
    std::condition_variable held_;
    int count_ = 0;
    std::atomic<bool> timedOut_{false};
};

}  // namespace orvane::test
