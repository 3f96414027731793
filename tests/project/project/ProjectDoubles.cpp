/*
 * Implements the test doubles that feed a project frames, record the objects and window commands
 * it sends out, and watch its file accesses. Calls may come from a run thread while the test looks
 * on, so the recorders guard their lists with a mutex and return copies. The two polling helpers
 * let a test wait for such a thread without knowing its timing.
 */
#include "tests/project/project/ProjectDoubles.h"

#include "framework/commands/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

SPtr<Tarnel::MapFrame> ListDataset::grabFrame()
{
    const int call = ++grabCalls;
    if (beforeGrab)
        beforeGrab(call);
    // Read after the hook, so a rewind made while the run is held there already counts for this
    // call.
    const int next = grabbed;
    if (next >= static_cast<int>(_frames.size()))
        return nullptr;
    grabbed = next + 1;
    // The image is asked for only to get it loaded; the result is dropped. Frames without a path,
    // or of another type, are handed out untouched.
    const auto photo = std::dynamic_pointer_cast<OrvaneFrame>(_frames[next]);
    if (photo && !photo->_imagePath.empty())
        photo->image(0, 0);
    return _frames[next];
}

bool ListDataset::frames(std::vector<SPtr<Tarnel::MapFrame>>& out)
{
    out = _frames;
    return true;
}

float ListDataset::progress()
{
    // An empty list reports 0 instead of dividing by zero.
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

WindowCommands::WindowCommands(std::function<void(const std::string&)> answer) : answer_(std::move(answer))
{
    // The object pointer is what record gets back and what the destructor finds this registration
    // by.
    Tarnel::Commands::Instance().RegisterCommand("MainWindow", &WindowCommands::record, this);
}

WindowCommands::~WindowCommands()
{
    Tarnel::CommandTable& table = *Tarnel::Commands::Instance().table;
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.values.find("MainWindow");
    if (found == table.values.end())
        return;
    auto& callbacks = found->second;
    // Matching by object leaves the callbacks of another live recorder in place.
    callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                   [this](const Tarnel::CallbackInfoStruct& each) { return each.object == this; }),
                    callbacks.end());
    // With no window left the command is unknown again, as it was before.
    if (callbacks.empty())
        table.values.erase(found);
}

void WindowCommands::record(void* object, std::string command, std::string parameters)
{
    auto* self = static_cast<WindowCommands*>(object);
    const std::string line = command + " " + parameters;
    {
        // The lock ends before the answer runs, so an answer may call lines() or count() without a
        // deadlock.
        std::lock_guard<std::mutex> lock(self->lock_);
        self->lines_.push_back(line);
    }
    if (self->answer_)
        self->answer_(line);
}

std::vector<std::string> WindowCommands::lines()
{
    std::lock_guard<std::mutex> lock(lock_);
    return lines_;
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, in case the thread slept past the deadline while the condition came true.
    return condition();
}

bool holdsFor(std::chrono::milliseconds time, const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        if (!condition())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Also makes sure that a time of zero still checks once.
    return condition();
}

// Non-blocking, so that the read loop in count() ends when no event is queued instead of waiting
// for one.
FileOpens::FileOpens(const std::string& file) : watcher_(inotify_init1(IN_NONBLOCK))
{
    EXPECT_GE(watcher_, 0);
    // Closes too: two opens in a row would be told as one.
    EXPECT_GE(inotify_add_watch(watcher_, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
}

FileOpens::~FileOpens()
{
    ::close(watcher_);
}

int FileOpens::count()
{
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watcher_, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            count += (event->mask & IN_OPEN) != 0;
            // Events vary in length: a name of len bytes may follow the fixed part.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return count;
}

void findStandInEngine()
{
    ::setenv("TARNEL_LIBRARY_PATH", ORVANE_SDK_DIR, 1);
}
