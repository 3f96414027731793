/*
 * Defines the event destructors out of line, which anchors each class's table and type information
 * here.
 */
#include "framework/core/GEvent.h"

namespace Tarnel {

GEvent::~GEvent() = default;
ScenceCenterEvent::~ScenceCenterEvent() = default;
ScenceRadiusEvent::~ScenceRadiusEvent() = default;
CurrentFrameEvent::~CurrentFrameEvent() = default;
CommandEvent::~CommandEvent() = default;

}  // namespace Tarnel
