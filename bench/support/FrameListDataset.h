#pragma once
// A dataset that hands over the frames it was made with, as the wizard hands
// its photos' frames to a new project.

#include "project/dataset/OrvaneDataset.h"

#include <utility>
#include <vector>

namespace bench {

class FrameListDataset : public OrvaneDataset {
public:
    explicit FrameListDataset(std::vector<SPtr<Tarnel::MapFrame>> frames) : frames_(std::move(frames)) {}

    bool frames(std::vector<SPtr<Tarnel::MapFrame>>& out) override
    {
        out = frames_;
        return true;
    }

private:
    std::vector<SPtr<Tarnel::MapFrame>> frames_;
};

}  // namespace bench
