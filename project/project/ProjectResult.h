#pragma once
// What an object handed in by an engine, a dataset or a run is, recognised
// once where it enters, so that every later stage (the project keeping the
// map and mosaic, the window's hand-over and its dispatch) switches on the
// kind and casts nothing.

#include "framework/core/GObject.h"

class FrameTakenEvent;
class OrvaneFrame;

namespace Tarnel {
class CommandEvent;
class Map;
class MapFrame;
class TileManager;
}  // namespace Tarnel

class ProjectResult {
public:
    enum class Kind {
        Nothing,       // an empty pointer
        OwnFrame,      // OrvaneFrame: a frame of the project's dataset
        FrameTaken,    // FrameTakenEvent: a live run took a frame to map it
        EngineFrame,   // any other Tarnel::MapFrame: the engine's frames
        CurrentFrame,  // Tarnel::CurrentFrameEvent
        Mosaic,        // Tarnel::TileManager
        SceneCentre,   // Tarnel::ScenceCenterEvent
        SceneRadius,   // Tarnel::ScenceRadiusEvent
        Map,           // Tarnel::Map
        Command,       // Tarnel::CommandEvent
        Other,         // the last kind
    };
    static constexpr int kKinds = int(Kind::Other) + 1;

    ProjectResult() = default;

    // Recognises the object by its dynamic type. The only place results are
    // told apart by type.
    static ProjectResult of(SPtr<Tarnel::GObject> object);
    // Objects whose kind is known already; an empty one is Nothing.
    static ProjectResult ofFrame(SPtr<OrvaneFrame> frame);
    static ProjectResult ofMap(SPtr<Tarnel::Map> map);
    static ProjectResult ofMosaic(SPtr<Tarnel::TileManager> mosaic);

    Kind kind() const { return kind_; }
    const SPtr<Tarnel::GObject>& object() const { return object_; }

    // The object as the type of its kind; empty for every other kind.
    SPtr<OrvaneFrame> ownFrame() const;
    SPtr<FrameTakenEvent> frameTaken() const;
    // The frame of an own frame, an engine frame or a frame taken.
    SPtr<Tarnel::MapFrame> mapFrame() const;
    SPtr<Tarnel::TileManager> mosaic() const;
    SPtr<Tarnel::Map> map() const;
    SPtr<Tarnel::CommandEvent> command() const;

private:
    ProjectResult(Kind kind, SPtr<Tarnel::GObject> object);

    Kind kind_ = Kind::Nothing;
    SPtr<Tarnel::GObject> object_;
};
