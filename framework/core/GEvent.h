#pragma once
// The engine's notifications. Receivers recognise them by dynamic type
// (dynamic_cast), not by type(): an engine may leave type() at its default.

#include "framework/core/GObject.h"
#include "framework/core/MapFrame.h"
#include "framework/geometry/Point.h"

#include <string>
#include <utility>

namespace Tarnel {

class GEvent : public GObject {
public:
    ~GEvent() override;
};

// The centre of the engine's scene moved.
class ScenceCenterEvent : public GEvent {
public:
    explicit ScenceCenterEvent(const Point3d& c = Point3d()) : center(c) {}
    ~ScenceCenterEvent() override;

    Point3d center;
};

// The radius of the engine's scene changed.
class ScenceRadiusEvent : public GEvent {
public:
    explicit ScenceRadiusEvent(double r = 0) : radius(r) {}
    ~ScenceRadiusEvent() override;

    double radius;
};

// The frame the engine works on now.
class CurrentFrameEvent : public GEvent {
public:
    explicit CurrentFrameEvent(SPtr<MapFrame> f = nullptr) : frame(std::move(f)) {}
    ~CurrentFrameEvent() override;

    SPtr<MapFrame> frame;
};

// A command for the receiver; "Stop" ends a run.
class CommandEvent : public GEvent {
public:
    explicit CommandEvent(std::string c = std::string()) : cmd(std::move(c)) {}
    ~CommandEvent() override;

    std::string cmd;
};

}  // namespace Tarnel
