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
    if (!object)
        return;
    if (!engineCounts_ && std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(object) && run == ledger_.current())
        ++mapped_;
    SPtr<Tarnel::GObject> forward = object;
    std::unique_lock<std::mutex> lock(lock_);
    if (auto tiles = std::dynamic_pointer_cast<Tarnel::TileManager>(object)) {
        tileManager_ = tiles;
    } else if (auto map = std::dynamic_pointer_cast<Tarnel::Map>(object)) {
        map_ = map;
    } else if (auto command = std::dynamic_pointer_cast<Tarnel::CommandEvent>(object)) {
        if (command->cmd == "Stop") {
            lock.unlock();
            // An engine of an earlier run has nothing left to stop.
            if (run == ledger_.current())
                sendStop(run);
            return;
        }
        forward = map_;
    } else if (early_ != Early::Done) {
        if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object)) {
            earlyFrames_.push(frame, frame->loadedImage().byteSize());
            earlyFrames_.trim(LiveFrameQueue::kMaxFrames, LiveFrameQueue::kMaxBytes);
            return;
        }
    }
    Tarnel::GObjectHandle* receiver = handle_;
    if (!receiver)
        return;
    const std::uint64_t generation = handleGeneration_;
    ++deliveries_[generation];
    // Called outside the lock: the receiver may take its time.
    lock.unlock();
    receiver->handle(forward);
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
    SPtr<Tarnel::Map> map;
    SPtr<Tarnel::TileManager> tiles;
    // Let go of after the lock.
    std::vector<SPtr<OrvaneFrame>> dropped;
    bool handOver = false;
    {
        std::unique_lock<std::mutex> lock(lock_);
        handle_ = handle;
        detached_ = false;
        map = map_;
        tiles = tileManager_;
        handOver = handle && early_ == Early::Keeping;
        early_ = handOver ? Early::HandingOver : Early::Done;
        if (!handOver)
            dropped = earlyFrames_.takeAll();
        const std::uint64_t retired = handleGeneration_++;
        delivered_.wait(lock, [&] { return deliveries_.empty() || deliveries_.begin()->first > retired; });
    }
    if (handle) {
        handle->handle(map);
        handle->handle(tiles);
    }
    if (handOver)
        handOverEarlyFrames(*handle);
    return true;
}

void OrvaneProject::handOverEarlyFrames(Tarnel::GObjectHandle& handle)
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
            handle.handle(frame);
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
