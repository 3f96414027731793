#include "tests/project/project/ProjectDoubles.h"

#include "framework/commands/Commands.h"

#include <chrono>
#include <cstdlib>
#include <thread>

SPtr<Tarnel::MapFrame> ListDataset::grabFrame()
{
    ++grabCalls;
    const int next = grabbed;
    if (next >= static_cast<int>(_frames.size()))
        return nullptr;
    grabbed = next + 1;
    return _frames[next];
}

bool ListDataset::frames(std::vector<SPtr<Tarnel::MapFrame>>& out)
{
    out = _frames;
    return true;
}

float ListDataset::progress()
{
    return _frames.empty() ? 0.0f : static_cast<float>(grabbed) / static_cast<float>(_frames.size());
}

void RecordingHandle::handle(const SPtr<Tarnel::GObject>& object)
{
    std::lock_guard<std::mutex> lock(_lock);
    _received.push_back(object);
}

std::vector<SPtr<Tarnel::GObject>> RecordingHandle::received()
{
    std::lock_guard<std::mutex> lock(_lock);
    return _received;
}

WindowCommands::WindowCommands()
{
    Tarnel::Commands::Instance().RegisterCommand("MainWindow", &WindowCommands::record, this);
}

void WindowCommands::record(void* object, std::string command, std::string parameters)
{
    auto* self = static_cast<WindowCommands*>(object);
    std::lock_guard<std::mutex> lock(self->_lock);
    self->_lines.push_back(command + " " + parameters);
}

std::vector<std::string> WindowCommands::lines()
{
    std::lock_guard<std::mutex> lock(_lock);
    return _lines;
}

int WindowCommands::count(const std::string& line)
{
    int n = 0;
    for (const std::string& each : lines())
        n += each == line;
    return n;
}

SPtr<OrvaneFrame> makeFrame(std::uint64_t id, double timestamp, const std::string& imagePath,
                            const std::string& cameraName, GpsAttitudeVector record)
{
    auto frame = std::make_shared<OrvaneFrame>(id, timestamp);
    frame->_imagePath = imagePath;
    frame->_cameraName = cameraName;
    frame->_camera = Tarnel::Camera({4000, 3000, 3000, 3000, 2000, 1500});
    frame->_gpsAttitude = std::move(record);
    return frame;
}

bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

void findStandInEngine()
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
}
