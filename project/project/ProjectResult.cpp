/*
 * Turns an incoming object into a pair of kind and shared pointer, so the dynamic type is tested
 * once and later reads only compare the kind. The factories set both members together, and the
 * typed getters rely on that pairing to cast statically. An empty pointer becomes Nothing in each
 * factory, so any other kind implies a non-null object.
 */
#include "project/project/ProjectResult.h"

#include "framework/core/GEvent.h"
#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/FrameTakenEvent.h"

#include <utility>

namespace {

// True for T and for types derived from it, which is why the order of the tests in the caller
// decides the kind.
template <class T>
bool is(Tarnel::GObject& object)
{
    return dynamic_cast<T*>(&object) != nullptr;
}

// The static cast is unchecked: it holds only because the kind was settled from the object's real
// type. The returned pointer shares ownership with the result.
template <class T>
SPtr<T> as(ProjectResult::Kind kind, ProjectResult::Kind wanted, const SPtr<Tarnel::GObject>& object)
{
    return kind == wanted ? std::static_pointer_cast<T>(object) : nullptr;
}

}  // namespace

ProjectResult::ProjectResult(Kind kind, SPtr<Tarnel::GObject> object) : kind_(kind), object_(std::move(object)) {}

ProjectResult ProjectResult::of(SPtr<Tarnel::GObject> object)
{
    if (!object)
        return ProjectResult();
    Tarnel::GObject& o = *object;
    // The order matters where one type is another: a project's own frame is
    // a map frame too.
    const Kind kind = is<OrvaneFrame>(o)                 ? Kind::OwnFrame
                      : is<FrameTakenEvent>(o)           ? Kind::FrameTaken
                      : is<Tarnel::MapFrame>(o)          ? Kind::EngineFrame
                      : is<Tarnel::CurrentFrameEvent>(o) ? Kind::CurrentFrame
                      : is<Tarnel::TileManager>(o)       ? Kind::Mosaic
                      : is<Tarnel::ScenceCenterEvent>(o) ? Kind::SceneCentre
                      : is<Tarnel::ScenceRadiusEvent>(o) ? Kind::SceneRadius
                      : is<Tarnel::Map>(o)               ? Kind::Map
                      : is<Tarnel::CommandEvent>(o)      ? Kind::Command
                                                         : Kind::Other;
    return ProjectResult(kind, std::move(object));
}

// Skips the type tests, since the parameter's type already proves the kind.
ProjectResult ProjectResult::ofFrame(SPtr<OrvaneFrame> frame)
{
    return frame ? ProjectResult(Kind::OwnFrame, std::move(frame)) : ProjectResult();
}

ProjectResult ProjectResult::ofMap(SPtr<Tarnel::Map> map)
{
    return map ? ProjectResult(Kind::Map, std::move(map)) : ProjectResult();
}

ProjectResult ProjectResult::ofMosaic(SPtr<Tarnel::TileManager> mosaic)
{
    return mosaic ? ProjectResult(Kind::Mosaic, std::move(mosaic)) : ProjectResult();
}

SPtr<OrvaneFrame> ProjectResult::ownFrame() const
{
    return as<OrvaneFrame>(kind_, Kind::OwnFrame, object_);
}

SPtr<FrameTakenEvent> ProjectResult::frameTaken() const
{
    return as<FrameTakenEvent>(kind_, Kind::FrameTaken, object_);
}

// A FrameTakenEvent is not itself a frame, so its frame member is returned instead of a cast of
// the object. An OwnFrame passes as its MapFrame base; a Map gives null.
SPtr<Tarnel::MapFrame> ProjectResult::mapFrame() const
{
    if (kind_ == Kind::FrameTaken)
        return frameTaken()->frame;
    return kind_ == Kind::OwnFrame || kind_ == Kind::EngineFrame ? std::static_pointer_cast<Tarnel::MapFrame>(object_)
                                                                 : nullptr;
}

SPtr<Tarnel::TileManager> ProjectResult::mosaic() const
{
    return as<Tarnel::TileManager>(kind_, Kind::Mosaic, object_);
}

SPtr<Tarnel::Map> ProjectResult::map() const
{
    return as<Tarnel::Map>(kind_, Kind::Map, object_);
}

SPtr<Tarnel::CommandEvent> ProjectResult::command() const
{
    return as<Tarnel::CommandEvent>(kind_, Kind::Command, object_);
}
