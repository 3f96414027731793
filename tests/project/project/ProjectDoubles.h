#pragma once
// Stand-ins around a project under test: a dataset with a fixed frame list,
// a receiver that records what it is handed, and a catcher for the
// commands the project sends to the window.

#include "framework/core/GObjectHandle.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Hands out its frames in order, a photo with its picture loaded as the
// image dataset loads it; progress is the share handed out.
class ListDataset : public OrvaneDataset {
public:
    explicit ListDataset(std::vector<SPtr<Tarnel::MapFrame>> frames, bool online = false)
        : _frames(std::move(frames)), _online(online)
    {
    }

    // Runs first in every grabFrame, with the number of the call (from 1),
    // on the run thread: a test may hold the run there.
    std::function<void(int)> beforeGrab;

    SPtr<Tarnel::MapFrame> grabFrame() override;
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override;
    float progress() override;
    bool isOnline() override { return _online; }
    void rewind() override { grabbed = 0; }

    std::atomic<int> grabbed{0};
    std::atomic<int> grabCalls{0};

private:
    std::vector<SPtr<Tarnel::MapFrame>> _frames;
    bool _online;
};

class RecordingHandle : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override;
    std::vector<SPtr<Tarnel::GObject>> received();

private:
    std::mutex _lock;
    std::vector<SPtr<Tarnel::GObject>> _received;
};

// Every "MainWindow ..." line the process sends while it lives, in order.
// An answer, when given, runs on the sending thread for each line.
class WindowCommands {
public:
    explicit WindowCommands(std::function<void(const std::string&)> answer = nullptr);
    // Takes its registration out of the command table again, so a later
    // test in the same process never calls a recorder that is gone.
    ~WindowCommands();
    WindowCommands(const WindowCommands&) = delete;
    WindowCommands& operator=(const WindowCommands&) = delete;

    std::vector<std::string> lines();
    int count(const std::string& line);

private:
    static void record(void* object, std::string command, std::string parameters);
    std::function<void(const std::string&)> answer_;
    std::mutex lock_;
    std::vector<std::string> lines_;
};

class SavingMap : public Tarnel::Map {
public:
    bool save(const std::string& fileName) override
    {
        saved = fileName;
        return true;
    }
    std::string saved;
};

class SavingTiles : public Tarnel::TileManager {
public:
    bool save(const std::string& fileName) override
    {
        saved = fileName;
        return true;
    }
    std::string saved;
};

// Lets the library search find the stand-in engine; call before the
// first library is looked for.
void findStandInEngine();

// Polls until the condition holds or a minute has passed: long enough for
// a loaded machine, and the condition usually holds at once.
bool eventually(const std::function<bool()>& condition);

// True when the condition holds at every poll for the whole time: for
// showing that something does not happen. It can miss a fault on a slow
// machine but never fails sound code.
bool holdsFor(std::chrono::milliseconds time, const std::function<bool()>& condition);

// Counts the times the file is opened, from construction on.
class FileOpens {
public:
    explicit FileOpens(const std::string& file);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // The opens since construction or the last call.
    int count();

private:
    int watcher_;
};

// A frame as the image dataset builds it.
SPtr<OrvaneFrame> makeFrame(std::uint64_t id, double timestamp, const std::string& imagePath,
                            const std::string& cameraName, GpsAttitudeVector record);
