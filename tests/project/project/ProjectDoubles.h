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
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Hands out its frames in order; progress is the share handed out.
class ListDataset : public OrvaneDataset {
public:
    explicit ListDataset(std::vector<SPtr<Tarnel::MapFrame>> frames, bool online = false)
        : _frames(std::move(frames)), _online(online)
    {
    }

    SPtr<Tarnel::MapFrame> grabFrame() override;
    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override;
    float progress() override;
    bool isOnline() override { return _online; }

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

// Every "MainWindow ..." line the process sends from now on, in order.
class WindowCommands {
public:
    WindowCommands();
    std::vector<std::string> lines();
    int count(const std::string& line);

private:
    static void record(void* object, std::string command, std::string parameters);
    std::mutex _lock;
    std::vector<std::string> _lines;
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

// Polls until the condition holds or about five seconds have passed.
bool eventually(const std::function<bool()>& condition);

// A frame as the image dataset builds it.
SPtr<OrvaneFrame> makeFrame(std::uint64_t id, double timestamp, const std::string& imagePath,
                            const std::string& cameraName, GpsAttitudeVector record);
