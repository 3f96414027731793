#pragma once
// The mapping engine as the program drives it. The engine lives in an outside
// library ("libOrvaneSDK"); every user makes its own instance through
// createOrvaneSystem (EngineLoader.h) and releases it by dropping the last
// pointer.
//
// After setObjectHandle the engine hands its results (maps, mosaics, its
// frames and events) to that handle from its own threads at any time; a
// CommandEvent "Stop" asks the project to end the run.
//
// Commands given to call:
//   "AddLogSink"  logging::LogSink*  where the engine logs (may be null)
//   "SetConfig"   Tarnel::Config*    the run's settings; valid while the
//                                    instance lives
//   "Open"        std::string*       a ".tif" file, local 8-bit encoding
//   "CountFrames" FrameCount*        fills in what it has done with the
//                                    frames given so far (FrameCount.h);
//                                    an engine that cannot say leaves it
//
// The table order of the operations is shared with engines built elsewhere:
// append, never insert.

#include "framework/core/GObject.h"
#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"

#include <string>

class OrvaneSystem : public Tarnel::GObject {
public:
    ~OrvaneSystem() override;

    void call(const std::string& /*command*/, void* /*argument*/) override {}
    // Queues the frame and returns at once; the result says nothing the
    // callers need.
    virtual bool processFrame(const SPtr<Tarnel::MapFrame>& /*frame*/) { return false; }
    virtual bool setObjectHandle(Tarnel::GObjectHandle* /*handle*/) { return false; }
    virtual std::string version() { return "0.0.0"; }
};

// The engine library's entry, looked up by this name.
using CreateOrvaneInstanceFunction = SPtr<OrvaneSystem> (*)();
