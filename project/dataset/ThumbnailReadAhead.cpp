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
    : paths_(std::move(paths)), window_(std::max<std::size_t>(1, 2 * workerCount(paths_.size()))), slots_(window_)
{
    const std::size_t workers = workerCount(paths_.size());
    for (std::size_t i = 0; i < workers; ++i)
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

Tarnel::GImage ThumbnailReadAhead::next()
{
    std::unique_lock<std::mutex> guard(lock_);
    if (taken_ >= paths_.size())
        return Tarnel::GImage();
    Slot& slot = slots_[taken_ % window_];
    ready_.wait(guard, [&slot] { return slot.ready; });
    Tarnel::GImage thumbnail = std::move(slot.thumbnail);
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
            // workers stay at most one window ahead of the taker.
            roomOrStop_.wait(guard, [this] {
                return stopping_ || claimed_ >= paths_.size() || claimed_ < taken_ + window_;
            });
            if (stopping_ || claimed_ >= paths_.size())
                return;
            index = claimed_++;
        }
        Tarnel::GImage thumbnail = paths_[index].empty() ? Tarnel::GImage() : readThumbnail(paths_[index]);
        {
            std::lock_guard<std::mutex> guard(lock_);
            slots_[index % window_] = {std::move(thumbnail), true};
        }
        ready_.notify_all();
    }
}
