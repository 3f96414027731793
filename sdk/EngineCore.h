#pragma once
// The state an engine instance shares with its worker thread: the job queue,
// the settings, the handle results go to, the log and the recorder.

#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"
#include "project/engine/FrameCount.h"
#include "sdk/CallRecorder.h"
#include "sdk/EngineLog.h"
#include "sdk/EngineSettings.h"
#include "sdk/Tracker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace orvanesdk {

class EngineCore {
public:
    // A photo (a frame that can read its picture again from its file) is
    // never lost: while this many jobs wait, posting one waits for room.
    // Photos in the queue hold their full pictures, so it stays short.
    static constexpr std::size_t kPhotoQueueLimit = 4;
    // A live frame beyond this many waiting pushes the oldest waiting one
    // out: a live stream wants the newest pictures, not a growing backlog.
    static constexpr std::size_t kQueueLimit = 16;

    // Returns once the frame is queued, or at once when the engine stops.
    void postFrame(const SPtr<Tarnel::MapFrame>& frame);
    void postOpen(const std::string& path);
    void setSettings(const EngineSettings& settings);
    // Any thread: what became of the frames posted so far.
    FrameCount countFrames() const;
    // The worker's loop; returns once a stop was requested.
    void run();
    void requestStop();

    // Shared with the mosaics, which may outlive the instance.
    const std::shared_ptr<EngineLog> log = std::make_shared<EngineLog>();
    CallRecorder recorder;
    std::atomic<Tarnel::GObjectHandle*> handle{nullptr};

private:
    struct Job {
        SPtr<Tarnel::MapFrame> frame;  // or, when empty:
        std::string orthoPath;
    };

    // The worker may take the oldest job now.
    bool mayTakeJob() const;
    void runJob(const Job& job);
    void processFrame(Tarnel::MapFrame& frame);
    void deliver(const SPtr<Tarnel::GObject>& object);

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable room_;
    std::deque<Job> jobs_;
    EngineSettings settings_;
    std::atomic<bool> stopping_{false};
    // What became of the frames posted; guarded by lock_, so that one count
    // adds up.
    FrameCount count_;
    // Frames the worker has taken from the queue.
    std::uint64_t framesTaken_ = 0;

    // Worker thread only.
    std::unique_ptr<Tracker> tracker_;
    int processed_ = 0;
};

// A frame with a picture file, which it can load again.
bool isPhoto(Tarnel::MapFrame& frame);
// Drops the frame's full picture when the frame can load it again from its
// file; pictures that came over the network have no file and are kept.
void releasePicture(Tarnel::MapFrame& frame);

}  // namespace orvanesdk
