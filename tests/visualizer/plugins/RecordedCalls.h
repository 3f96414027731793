#pragma once
// The recording visualizer plug-in (libOrvaneVis_rec.so) notes every call the
// window makes on it, with its arguments and its thread, in one process-wide
// log that tests read in-process. The plug-in without the entry
// (libOrvaneVis_noentry.so) is a library that exists but makes nothing.

#include "framework/core/GObject.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct VisualizerCall {
    std::string operation;  // "create", "clear", "setFlag", "setHome", ...
    std::string arguments;  // see RecordingVisualizer.cpp for each operation
    SPtr<Tarnel::GObject> object;  // what handle, updateFrame and setMap got
    std::thread::id thread;
    bool onGuiThread = false;
};

class VisualizerCallLog {
public:
    void add(VisualizerCall call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
    }

    std::vector<VisualizerCall> calls() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

    std::vector<VisualizerCall> callsOf(const std::string& operation) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<VisualizerCall> found;
        for (const VisualizerCall& call : calls_)
            if (call.operation == operation)
                found.push_back(call);
        return found;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<VisualizerCall> calls_;
};

// Exported by the recording plug-in.
extern "C" VisualizerCallLog* orvaneVisRecLog();

namespace orvane::test {

// The folder the plug-ins and the engine stand-in are built into.
std::string pluginBuildFolder();

// Makes the library search see a fresh folder holding the two visualizer
// plug-ins and, when asked, the engine stand-in, and nothing else. Call it
// before the first library is looked up in the process.
void usePluginFolder(bool withEngine);

// The log of the loaded recording plug-in; fails the test when the plug-in
// is not loaded.
VisualizerCallLog& recordedVisualizerCalls();

}  // namespace orvane::test
