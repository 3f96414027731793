/*
 * Frames and orthos to open share one queue, guarded by lock_, which run empties in order. Frames
 * go through tracker_, paths through readOrtho, and deliver passes what comes out to handle. wake_
 * tells the worker of a job or a stop, room_ tells waiting photo posters of a free place. Posting
 * a frame raises given; done follows when it is processed, pushed out or discarded by a stop.
 */
#include "sdk/EngineCore.h"

#include "framework/core/GEvent.h"
#include "sdk/OrthoReader.h"

#include <algorithm>

namespace orvanesdk {

// A frame that leaves the string untouched counts as no photo.
bool isPhoto(Tarnel::MapFrame& frame)
{
    std::string path;
    frame.call("GetImagePath", &path);
    return !path.empty();
}

void releasePicture(Tarnel::MapFrame& frame)
{
    if (isPhoto(frame))
        frame.call("ReleaseImage", nullptr);
}

void EngineCore::postFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    // Outlives the lock below, so the log line is written, and a last reference dropped, without
    // holding up the worker.
    SPtr<Tarnel::MapFrame> pushedOut;
    if (isPhoto(*frame)) {
        std::unique_lock<std::mutex> guard(lock_);
        ++count_.given;
        room_.wait(guard, [this] { return stopping_ || jobs_.size() < kPhotoQueueLimit; });
        if (stopping_) {
            // This photo was never queued, so requestStop did not count it among the jobs it
            // cleared.
            ++count_.done;
            return;
        }
        jobs_.push_back({frame, {}});
    } else {
        std::lock_guard<std::mutex> guard(lock_);
        ++count_.given;
        if (jobs_.size() >= kQueueLimit) {
            // Openings take up places but are passed over here: with sixteen of them waiting
            // nothing is removed and the queue grows to seventeen.
            const auto oldest = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.frame; });
            if (oldest != jobs_.end()) {
                pushedOut = oldest->frame;
                jobs_.erase(oldest);
                ++count_.letGo;
                ++count_.done;
            }
        }
        jobs_.push_back({frame, {}});
    }
    wake_.notify_one();
    if (pushedOut)
        log->write("Frame " + std::to_string(pushedOut->_id) + " dropped: the engine is behind.");
}

FrameCount EngineCore::countFrames() const
{
    std::lock_guard<std::mutex> guard(lock_);
    FrameCount count = count_;
    count.counted = true;
    return count;
}

void EngineCore::postOpen(const std::string& path)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        jobs_.push_back({nullptr, path});
    }
    wake_.notify_one();
}

void EngineCore::setSettings(const EngineSettings& settings)
{
    std::lock_guard<std::mutex> guard(lock_);
    settings_ = settings;
}

void EngineCore::requestStop()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        // Counted before the clear, and frames only, since openings never entered given.
        count_.done += std::uint64_t(
            std::count_if(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.frame != nullptr; }));
        jobs_.clear();
    }
    wake_.notify_one();
    room_.notify_all();
}

void EngineCore::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || mayTakeJob(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job.frame)
                ++framesTaken_;
        }
        room_.notify_all();
        runJob(job);
    }
}

bool EngineCore::mayTakeJob() const
{
    if (jobs_.empty())
        return false;
    // With processOnly at 3 a fourth frame stays at the front and holds back openings queued
    // behind it; 0 sets no limit.
    return !jobs_.front().frame || settings_.processOnly == 0 ||
           framesTaken_ < std::uint64_t(settings_.processOnly);
}

void EngineCore::runJob(const Job& job)
{
    EngineSettings settings;
    {
        std::lock_guard<std::mutex> guard(lock_);
        settings = settings_;
    }
    if (job.frame) {
        // Built once, at the first frame; settings changed later are not passed to an existing
        // tracker.
        if (!tracker_)
            tracker_ = std::make_unique<Tracker>(settings, log);
        processFrame(*job.frame);
        // The left test guards the increment, so frames count only while stopAfter is positive. At
        // 2, the second frame sends Stop, yet the loop goes on until requestStop.
        if (settings.stopAfter > 0 && ++processed_ == settings.stopAfter) {
            recorder.record("send Stop");
            deliver(std::make_shared<Tarnel::CommandEvent>("Stop"));
        }
        return;
    }
    std::string error;
    if (SPtr<Mosaic> mosaic = readOrtho(job.orthoPath, settings, log, error, [this] { return stopping_.load(); }))
        deliver(mosaic);
    else
        log->write(error);
}

void EngineCore::processFrame(Tarnel::MapFrame& frame)
{
    const Tracker::Processed processed = tracker_->process(frame);
    releasePicture(frame);
    for (const auto& result : processed.results)
        deliver(result);
    // Last: whoever finds every frame done finds its results handed out.
    std::lock_guard<std::mutex> guard(lock_);
    if (processed.outcome == Tracker::Outcome::Mapped)
        ++count_.mapped;
    else if (processed.outcome == Tracker::Outcome::NoPosition)
        ++count_.withoutPosition;
    ++count_.done;
}

void EngineCore::deliver(const SPtr<Tarnel::GObject>& object)
{
    // Once the instance is going away its handle may be going too.
    if (stopping_)
        return;
    if (Tarnel::GObjectHandle* receiver = handle.load())
        receiver->handle(object);
}

}  // namespace orvanesdk
