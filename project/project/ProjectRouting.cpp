#include "project/project/OrvaneProject.h"

#include "framework/commands/Commands.h"
#include "framework/core/GEvent.h"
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
    Tarnel::GObjectHandle* receiver = nullptr;
    SPtr<Tarnel::GObject> forward = object;
    if (auto tiles = std::dynamic_pointer_cast<Tarnel::TileManager>(object)) {
        std::lock_guard<std::mutex> lock(lock_);
        tileManager_ = tiles;
        receiver = handle_;
    } else if (auto map = std::dynamic_pointer_cast<Tarnel::Map>(object)) {
        std::lock_guard<std::mutex> lock(lock_);
        map_ = map;
        receiver = handle_;
    } else if (auto command = std::dynamic_pointer_cast<Tarnel::CommandEvent>(object)) {
        if (command->cmd == "Stop") {
            // An engine of an earlier run has nothing left to stop.
            if (run == ledger_.current())
                sendStop(run);
            return;
        }
        std::lock_guard<std::mutex> lock(lock_);
        forward = map_;
        receiver = handle_;
    } else {
        std::lock_guard<std::mutex> lock(lock_);
        receiver = handle_;
    }
    // Called outside the lock: the receiver may take its time or call back.
    if (receiver)
        receiver->handle(forward);
}

void OrvaneProject::sendStop(std::uint64_t run)
{
    // Booked before sending, so a receiver that answers at once finds it.
    ledger_.sent(run);
    if (!Tarnel::Commands::Instance().Call("MainWindow System Stop"))
        ledger_.withdraw(run);
}

bool OrvaneProject::setObjectHandle(Tarnel::GObjectHandle* handle)
{
    SPtr<Tarnel::Map> map;
    SPtr<Tarnel::TileManager> tiles;
    {
        std::lock_guard<std::mutex> lock(lock_);
        handle_ = handle;
        map = map_;
        tiles = tileManager_;
    }
    if (handle) {
        handle->handle(map);
        handle->handle(tiles);
    }
    return true;
}
