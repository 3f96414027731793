#include "project/project/OrvaneProject.h"

#include "framework/commands/Commands.h"
#include "framework/core/GEvent.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/LiveFrameQueue.h"
#include "project/project/RunChannel.h"

RunChannel::~RunChannel() = default;

void RunChannel::handle(const SPtr<Tarnel::GObject>& object)
{
    project_.route(object, run_);
}

void OrvaneProject::handle(const SPtr<Tarnel::GObject>& object)
{
    route(object, ledger_.current());
}

void OrvaneProject::route(const SPtr<Tarnel::GObject>& object, std::uint64_t run)
{
    using Kind = ProjectResult::Kind;
    ProjectResult result = ProjectResult::of(object);
    if (result.kind() == Kind::Nothing)
        return;
    std::unique_lock<std::mutex> lock(lock_);
    switch (result.kind()) {
    case Kind::CurrentFrame:
        if (!engineCounts_ && run == ledger_.current())
            ++mapped_;
        break;
    case Kind::Mosaic:
        tileManager_ = result.mosaic();
        break;
    case Kind::Map:
        map_ = result.map();
        break;
    case Kind::Command:
        if (result.command()->cmd == "Stop") {
            lock.unlock();
            // An engine of an earlier run has nothing left to stop.
            if (run == ledger_.current())
                sendStop(run);
            return;
        }
        // Any other command asks for the kept map again.
        result = ProjectResult::ofMap(map_);
        break;
    case Kind::OwnFrame:
        if (early_ != Early::Done) {
            const SPtr<OrvaneFrame> frame = result.ownFrame();
            earlyFrames_.push(frame, frame->loadedImage().byteSize());
            earlyFrames_.trim(LiveFrameQueue::kMaxFrames, LiveFrameQueue::kMaxBytes);
            return;
        }
        break;
    default:
        break;
    }
    const ResultReceiver receiver = receiver_;
    if (!receiver)
        return;
    const std::uint64_t generation = handleGeneration_;
    ++deliveries_[generation];
    // Called outside the lock: the receiver may take its time.
    lock.unlock();
    receiver.take(result);
    lock.lock();
    if (--deliveries_[generation] == 0)
        deliveries_.erase(generation);
    lock.unlock();
    delivered_.notify_all();
}

void OrvaneProject::sendStop(std::uint64_t run)
{
    {
        // Booked under the lock that detach takes, so detach counts every
        // command that may still be sent.
        std::lock_guard<std::mutex> lock(lock_);
        if (detached_)
            return;
        // Booked before sending, so a receiver that answers at once finds it.
        ledger_.sent(run);
    }
    if (!Tarnel::Commands::Instance().Call("MainWindow System Stop"))
        ledger_.withdraw(run);
}

bool OrvaneProject::setObjectHandle(Tarnel::GObjectHandle* handle)
{
    const ResultReceiver receiver(handle);
    SPtr<Tarnel::Map> map;
    SPtr<Tarnel::TileManager> tiles;
    // Let go of after the lock.
    std::vector<SPtr<OrvaneFrame>> dropped;
    bool handOver = false;
    {
        std::unique_lock<std::mutex> lock(lock_);
        receiver_ = receiver;
        detached_ = false;
        map = map_;
        tiles = tileManager_;
        handOver = receiver && early_ == Early::Keeping;
        early_ = handOver ? Early::HandingOver : Early::Done;
        if (!handOver)
            dropped = earlyFrames_.takeAll();
        const std::uint64_t retired = handleGeneration_++;
        delivered_.wait(lock, [&] { return deliveries_.empty() || deliveries_.begin()->first > retired; });
    }
    if (receiver) {
        receiver.take(ProjectResult::ofMap(map));
        receiver.take(ProjectResult::ofMosaic(tiles));
    }
    if (handOver)
        handOverEarlyFrames(receiver);
    return true;
}

void OrvaneProject::handOverEarlyFrames(const ResultReceiver& receiver)
{
    // Frames that arrive meanwhile join the waiting ones, so the receiver
    // gets them all in the order they came.
    for (;;) {
        std::vector<SPtr<OrvaneFrame>> frames;
        {
            std::lock_guard<std::mutex> lock(lock_);
            frames = earlyFrames_.takeAll();
            if (frames.empty()) {
                early_ = Early::Done;
                return;
            }
        }
        for (const SPtr<OrvaneFrame>& frame : frames)
            receiver.take(ProjectResult::ofFrame(frame));
    }
}

void OrvaneProject::detach()
{
    setObjectHandle(nullptr);
    std::lock_guard<std::mutex> lock(lock_);
    detached_ = true;
}

std::size_t OrvaneProject::unansweredStops()
{
    return ledger_.unanswered();
}
