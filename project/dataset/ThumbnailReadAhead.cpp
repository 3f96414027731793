#include "project/dataset/ThumbnailReadAhead.h"

#include "project/frame/FrameImage.h"

#include <algorithm>

namespace {

std::size_t workerCount(std::size_t images)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, images);
}

}  // namespace

ThumbnailReadAhead::ThumbnailReadAhead(std::vector<std::string> paths)
    : paths_(std::move(paths)),
      window_(std::max<std::size_t>(1, 2 * workerCount(paths_.size()))),
      slots_(window_)
{
    const std::size_t pictures =
        paths_.size() - std::size_t(std::count(paths_.begin(), paths_.end(), std::string()));
    for (std::size_t i = 0; i < workerCount(pictures); ++i)
        workers_.emplace_back(&ThumbnailReadAhead::work, this);
}

ThumbnailReadAhead::~ThumbnailReadAhead()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    roomOrStop_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

std::string ThumbnailReadAhead::next()
{
    std::unique_lock<std::mutex> guard(lock_);
    if (taken_ >= paths_.size())
        return std::string();
    // Images without a path take no slot and wait for no worker.
    if (paths_[taken_].empty()) {
        ++taken_;
        guard.unlock();
        roomOrStop_.notify_all();
        return std::string();
    }
    Slot& slot = slots_[taken_ % window_];
    ready_.wait(guard, [&slot] { return slot.ready; });
    std::string thumbnail = std::move(slot.thumbnail);
    slot.ready = false;
    ++taken_;
    guard.unlock();
    roomOrStop_.notify_all();
    return thumbnail;
}

void ThumbnailReadAhead::work()
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock<std::mutex> guard(lock_);
            // A worker claims an image only while its slot is free, so the
            // workers stay at most one window ahead of the taker; images
            // without a path are passed over and take no slot.
            for (;;) {
                while (claimed_ < paths_.size() && paths_[claimed_].empty())
                    ++claimed_;
                if (stopping_ || claimed_ >= paths_.size())
                    return;
                if (claimed_ < taken_ + window_)
                    break;
                roomOrStop_.wait(guard);
            }
            index = claimed_++;
        }
        std::string thumbnail = encodeThumbnail(readThumbnail(paths_[index]));
        {
            std::lock_guard<std::mutex> guard(lock_);
            slots_[index % window_] = {std::move(thumbnail), true};
        }
        ready_.notify_all();
    }
}
