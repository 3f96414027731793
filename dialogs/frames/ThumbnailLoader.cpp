/*
 * Requests wait in waiting_ as weak references, and one worker job drains them from the newest end
 * until none is left or stopping_ is raised. lock_ guards waiting_ and reading_ but is released
 * during a decode, so request() need not wait for a picture.
 */
#include "dialogs/frames/ThumbnailLoader.h"

#include "project/frame/DecodeRun.h"
#include "project/frame/OrvaneFrame.h"

#include <algorithm>
#include <utility>

ThumbnailLoader::ThumbnailLoader(QObject* context, std::function<void()> read)
    : read_(context, std::move(read)), worker_([this](unsigned) { readWaiting(); })
{
}

ThumbnailLoader::~ThumbnailLoader()
{
    // Raised before the members go, so that the job worker_ waits for ends early.
    stopping_ = true;
}

void ThumbnailLoader::request(const SPtr<OrvaneFrame>& frame)
{
    if (!frame)
        return;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (known(frame))
            return;
        if (waiting_.size() == kMaxWaiting)
            waiting_.erase(waiting_.begin());
        waiting_.push_back(frame);
    }
    worker_.request(0);
}

bool ThumbnailLoader::known(const SPtr<OrvaneFrame>& frame) const
{
    // By owner, without taking a reference: a frame that went keeps its
    // place while it is waited for, so no new frame is taken for it.
    const auto same = [&frame](const std::weak_ptr<OrvaneFrame>& other) {
        return !other.owner_before(frame) && !frame.owner_before(other);
    };
    return same(reading_) || std::any_of(waiting_.begin(), waiting_.end(), same);
}

void ThumbnailLoader::readWaiting()
{
    const DecodeRun decodes(stopping_);
    std::unique_lock<std::mutex> lock(lock_);
    while (!waiting_.empty() && !stopping_) {
        const SPtr<OrvaneFrame> frame = waiting_.back().lock();
        waiting_.pop_back();
        if (!frame)
            continue;
        // Set before unlocking, or known() would miss the frame during its decode.
        reading_ = frame;
        lock.unlock();
        const bool read = !frame->image(1, 0).empty();
        lock.lock();
        reading_.reset();
        // A failed read posts nothing: the repaint could request the same frame again, without
        // end.
        if (read)
            read_.post();
    }
}
