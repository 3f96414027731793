/*
 * Folds updates into one batch under a mutex and hands it over whole. The first edit after a take
 * returns true, telling its caller to request a pass; later edits return false until the next
 * take.
 */
#include "visualizer/VisualizerUpdates.h"

#include <utility>

void VisualizerBatch::addFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    if (!frame)
        return;
    const bool creates = frame->type() == "OrvaneFrame";
    // The index maps an id to its place in the list: ids 7, 9, 7 give two entries, and the third
    // call updates the first.
    const auto [found, added] = frameIndex_.try_emplace(frame->_id, frames.size());
    if (added) {
        frames.push_back({creates ? frame : nullptr, frame});
        return;
    }
    FrameChange& change = frames[found->second];
    if (creates && !change.creator)
        change.creator = frame;
    change.latest = frame;
}

bool VisualizerUpdates::change(const std::function<void(VisualizerBatch&)>& edit)
{
    std::lock_guard<std::mutex> lock(mutex_);
    edit(batch_);
    return !std::exchange(requested_, true);
}

bool VisualizerUpdates::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    batch_.clear = true;
    batch_.frames.clear();
    // Must be emptied with the frames, or a later frame would be looked up at a place that is
    // gone. Home, map type, scene settings and repaint flags outlive a clear.
    batch_.frameIndex_.clear();
    batch_.tileSource.reset();
    batch_.map.reset();
    batch_.rebuild3D = false;
    batch_.currentFrame.reset();
    return !std::exchange(requested_, true);
}

VisualizerBatch VisualizerUpdates::take()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Reset under the same lock as the exchange, so no edit can land in a batch that nobody will
    // apply.
    requested_ = false;
    return std::exchange(batch_, VisualizerBatch());
}
