#pragma once
// The engine's map: its frames and points and the point cloud file.

#include "framework/core/GObject.h"
#include "framework/core/MapFrame.h"
#include "framework/core/MapPoint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarnel {

class Map : public GObject {
public:
    ~Map() override;

    virtual int reserved7() { return 0; }
    virtual int reserved8() { return 0; }
    virtual int reserved9() { return 0; }
    virtual int reserved10() { return 0; }
    virtual int reserved11() { return 0; }
    virtual int reserved12() { return 0; }
    virtual int reserved13() { return 0; }
    virtual SPtr<MapFrame> frame(const std::uint64_t& /*id*/) { return nullptr; }
    virtual SPtr<MapPoint> point(std::uint64_t /*id*/) { return nullptr; }
    // Fill the caller's vector; false (and the vector untouched) when the map
    // cannot list them.
    virtual bool frames(std::vector<SPtr<MapFrame>>& /*out*/) { return false; }
    virtual bool points(std::vector<SPtr<MapPoint>>& /*out*/) { return false; }
    virtual int reserved18() { return 0; }
    virtual int reserved19() { return 0; }
    virtual int reserved20() { return 0; }
    // Writes the point cloud (".ply").
    virtual bool save(const std::string& /*fileName*/) { return false; }
};

}  // namespace Tarnel
