#include "sdk/StandInSystem.h"

#include "framework/config/Config.h"
#include "sdk/EngineCore.h"

namespace orvanesdk {

StandInSystem::StandInSystem() : core_(std::make_shared<EngineCore>())
{
    worker_ = std::thread([core = core_] { core->run(); });
}

StandInSystem::~StandInSystem()
{
    core_->requestStop();
    // A handle that lets go of the instance while it receives a result does
    // so on the worker itself, which cannot join itself; it ends on its own
    // right after, holding the shared state until then.
    if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach();
    else
        worker_.join();
}

void StandInSystem::call(const std::string& command, void* argument)
{
    if (command == "Open") {
        const std::string path = argument ? *static_cast<const std::string*>(argument) : std::string();
        core_->recorder.record("call Open " + path);
        const auto dot = path.rfind('.');
        const std::string suffix = dot == std::string::npos ? std::string() : path.substr(dot);
        if (suffix != ".tif" && suffix != ".tiff")
            core_->log->write("Open: only \".tif\" and \".tiff\" files can be opened, not " + path);
        else
            core_->postOpen(path);
        return;
    }
    // Asked every pass while a run waits for the engine: not recorded.
    if (command == "CountFrames") {
        if (argument)
            *static_cast<FrameCount*>(argument) = core_->countFrames();
        return;
    }
    // The settings come first: they name the record file this call goes to.
    if (command == "SetConfig" && argument) {
        const EngineSettings settings = EngineSettings::read(*static_cast<Tarnel::Config*>(argument));
        core_->setSettings(settings);
        core_->recorder.setFile(settings.recordFile);
    }
    core_->recorder.record("call " + command);
    if (command == "AddLogSink")
        core_->log->setSink(static_cast<logging::LogSink*>(argument));
}

bool StandInSystem::processFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    if (!frame)
        return false;
    core_->recorder.record("processFrame " + std::to_string(frame->_id));
    core_->postFrame(frame);
    return true;
}

bool StandInSystem::setObjectHandle(Tarnel::GObjectHandle* handle)
{
    core_->recorder.record("setObjectHandle");
    core_->handle.store(handle);
    return true;
}

std::string StandInSystem::version()
{
    core_->recorder.record("version");
    return "1.0.0";
}

}  // namespace orvanesdk
