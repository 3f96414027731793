#pragma once
// A point of the engine's map, known only through its table.

#include "framework/core/GObject.h"
#include "framework/geometry/Point.h"

#include <cstdint>
#include <map>

namespace Tarnel {

class MapPoint : public GObject {
public:
    ~MapPoint() override;

    virtual Point3d position() { return Point3d(); }
    virtual int reserved8() { return 0; }
    // Red, green, blue.
    virtual Point3_<unsigned char> color() { return {255, 255, 255}; }
    virtual int reserved10() { return 0; }
    virtual int reserved11() { return 0; }
    virtual int reserved12() { return 0; }
    virtual int reserved13() { return 0; }
    virtual int reserved14() { return 0; }
    virtual int reserved15() { return 0; }
    virtual int reserved16() { return 0; }
    // Frame id to feature index of the frames that see the point.
    virtual bool observations(std::map<std::uint64_t, int>& /*out*/) { return false; }
};

}  // namespace Tarnel
