#pragma once
// The program's datasets: a Dataset that can also give all its frames at
// once, tell its loading progress, and push frames that arrive by themselves
// (live streams) to a receiver. The order of the operations below continues
// the Dataset table and is kept as it is.

#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"
#include "framework/dataset/Dataset.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarnel {
class Config;
}
namespace tinyxml2 {
class XMLElement;
}

// What a live dataset tells of its stream: the state of the link in words
// (as last logged), how many frames it produced, how many of them were
// skipped before anybody took them, and how many wait to be taken.
struct LiveStatus {
    QString link;
    std::uint64_t received = 0;
    std::uint64_t skipped = 0;
    std::uint64_t framesWaiting = 0;
};

// A project file its reader has already read: its variables, and for the
// XML form the element that lists its frames.
struct ProjectContents {
    Tarnel::Config& variables;
    // The "images" element; null for the script form or a file without one.
    const tinyxml2::XMLElement* images = nullptr;
    // Once set, opening ends early and fails.
    const std::atomic<bool>* cancelled = nullptr;
};

class OrvaneDataset : public Tarnel::Dataset {
public:
    ~OrvaneDataset() override;

    // A copy of the whole frame list; false when the kind has none.
    virtual bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out);
    // Negative while a list is still being read, then the share handed out.
    virtual float progress();
    virtual bool reserved12();
    // True when frames arrive by themselves and there is no end of data.
    virtual bool isOnline();
    // The receiver of frames as they arrive; false when the kind pushes none.
    virtual bool setObjectHandle(Tarnel::GObjectHandle* handle);
    // Any thread; empty for a dataset that is not live.
    virtual LiveStatus liveStatus();
    // Opens from a project file (path: local 8-bit encoding) that the
    // project has read and parsed already, so that it is read once. The
    // default reads the file again with open.
    virtual bool openProject(const std::string& path, const ProjectContents& contents);
    // Hands out its frames again from the first, for a run that maps them
    // anew. A live dataset has no first frame: the default does nothing.
    virtual void rewind();
    // The run that takes its frames stops: a live dataset hands out the
    // frames of the pictures it holds back, of what it received so far,
    // before it returns (its decoder would otherwise hold them until the
    // stream goes on or falls quiet). The default does nothing.
    virtual void handOutHeldFrames();
};
