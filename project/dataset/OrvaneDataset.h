#pragma once
// The program's datasets: a Dataset that can also give all its frames at
// once, tell its loading progress, and push frames that arrive by themselves
// (live streams) to a receiver. The order of the operations below continues
// the Dataset table and is kept as it is.

#include "framework/core/GObjectHandle.h"
#include "framework/core/MapFrame.h"
#include "framework/dataset/Dataset.h"

#include <QString>

#include <cstdint>
#include <vector>

// What a live dataset tells of its stream: the state of the link in words
// (as last logged), how many frames it produced, how many of them were
// skipped before anybody took them, and how many wait to be taken.
struct LiveStatus {
    QString link;
    std::uint64_t received = 0;
    std::uint64_t skipped = 0;
    std::uint64_t framesWaiting = 0;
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
};
