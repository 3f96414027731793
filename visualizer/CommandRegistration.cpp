#include "visualizer/CommandRegistration.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

// Recursive: a callback may itself call a command of another live object.
std::recursive_mutex& liveMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

std::set<void*>& liveObjects()
{
    static std::set<void*> objects;
    return objects;
}

}  // namespace

CommandRegistration::CommandRegistration(std::string command, Tarnel::CommandFunction function, void* object)
    : command_(std::move(command)), function_(function), object_(object)
{
    {
        std::lock_guard<std::recursive_mutex> lock(liveMutex());
        liveObjects().insert(object_);
    }
    Tarnel::Commands::Instance().RegisterCommand(command_, function_, object_);
}

CommandRegistration::~CommandRegistration()
{
    Tarnel::CommandTable& table = *Tarnel::Commands::Instance().table;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto found = table.values.find(command_);
        if (found != table.values.end()) {
            auto& callbacks = found->second;
            callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                           [this](const Tarnel::CallbackInfoStruct& callback) {
                                               return callback.function == function_ && callback.object == object_;
                                           }),
                            callbacks.end());
            if (callbacks.empty())
                table.values.erase(found);
        }
    }
    // A call that copied the table's entry before it was removed either
    // holds the lock now (and is waited for) or finds the object gone.
    std::lock_guard<std::recursive_mutex> lock(liveMutex());
    liveObjects().erase(object_);
}

CommandRegistration::Call::Call(void* object)
{
    liveMutex().lock();
    live_ = liveObjects().count(object) != 0;
}

CommandRegistration::Call::~Call()
{
    liveMutex().unlock();
}
