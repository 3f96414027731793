#pragma once
// The stand-in engine. processFrame only queues; one worker thread of the
// instance builds and hands out every result. The queue keeps the newest
// frames when the worker falls behind, so memory stays flat however fast
// frames come.

#include "project/engine/OrvaneSystem.h"

#include <memory>
#include <thread>

namespace orvanesdk {

class EngineCore;

class StandInSystem : public OrvaneSystem {
public:
    StandInSystem();
    // Joins the worker; frames still queued are dropped.
    ~StandInSystem() override;

    void call(const std::string& command, void* argument) override;
    bool processFrame(const SPtr<Tarnel::MapFrame>& frame) override;
    bool setObjectHandle(Tarnel::GObjectHandle* handle) override;
    std::string version() override;

private:
    // Shared with the worker, which may outlive the instance by a moment
    // when a handle drops the instance's last pointer on the worker itself.
    std::shared_ptr<EngineCore> core_;
    std::thread worker_;
};

}  // namespace orvanesdk
