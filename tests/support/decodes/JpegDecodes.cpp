#include "tests/support/decodes/JpegDecodes.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <jpeglib.h>

namespace {

std::mutex lock;
std::map<std::pair<int, int>, int> decodes;
std::function<void()> startHook;

using StartDecompress = boolean (*)(j_decompress_ptr);

}  // namespace

extern "C" boolean jpeg_start_decompress(j_decompress_ptr info)
{
    static const auto library = reinterpret_cast<StartDecompress>(dlsym(RTLD_NEXT, "jpeg_start_decompress"));
    // Gone before the library runs: a decode that ends in a jump out of it
    // skips the destructors of this frame.
    {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> guard(lock);
            hook = startHook;
        }
        if (hook)
            hook();
    }
    const boolean started = library(info);
    std::lock_guard<std::mutex> guard(lock);
    if (info->output_width == info->image_width && info->output_height == info->image_height)
        ++decodes[{int(info->image_width), int(info->image_height)}];
    return started;
}

namespace orvane::test {

int fullJpegDecodes(int width, int height)
{
    std::lock_guard<std::mutex> guard(lock);
    const auto found = decodes.find({width, height});
    return found == decodes.end() ? 0 : found->second;
}

void onDecodeStart(std::function<void()> hook)
{
    std::lock_guard<std::mutex> guard(lock);
    startHook = std::move(hook);
}

HeldDecodes::HeldDecodes(std::function<bool()> release)
{
    onDecodeStart([this, release = std::move(release)] {
        {
            std::lock_guard<std::mutex> guard(lock_);
            ++count_;
        }
        held_.notify_all();
        // The stop request a decode answers belongs to its thread's run and
        // wakes nobody: the hold looks at it every few milliseconds, within
        // a generous deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!release()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                timedOut_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

HeldDecodes::~HeldDecodes()
{
    onDecodeStart(nullptr);
}

bool HeldDecodes::waitForOne()
{
    std::unique_lock<std::mutex> guard(lock_);
    return held_.wait_for(guard, std::chrono::minutes(1), [this] { return count_ > 0; });
}

}  // namespace orvane::test
