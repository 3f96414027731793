// Objects of engine-side classes, made inside a library the test loads.

#include "framework/core/GEvent.h"
#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"

#include <cstring>

namespace {

class EngineFrame : public Tarnel::MapFrame {
public:
    using MapFrame::MapFrame;

    std::string type() override { return "EngineFrame"; }
    int GPSNum() override { return 1; }

    bool lonLatAlt(Point3d& out, int) override
    {
        out = {121.5, 31.25, 48};
        return true;
    }

    bool connections(std::map<std::uint64_t, SPtr<Tarnel::FrameConnection>>& out) override
    {
        // Lists one neighbour, keyed by the id just below this frame's own: the frame made below
        // with id 7 reports a connection to 6.
        out[_id - 1] = std::make_shared<Tarnel::FrameConnection>();
        return true;
    }
};

class EngineTile : public Tarnel::Tile {
public:
    EngineTile()
    {
        const unsigned char bgra[4] = {10, 20, 30, 255};
        // The image keeps its own copy of the four bytes, so the local array may go out of scope
        // when the constructor ends.
        _image.create(1, 1, 24, bgra);
    }

    Tarnel::GImage image() override { return _image; }

private:
    Tarnel::GImage _image;
};

class EngineTiles : public Tarnel::TileManager {
public:
    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override
    {
        // Only tile (3, 5) at zoom 4 exists; other coordinates give null.
        return x == 3 && y == 5 && zoom == 4 ? std::make_shared<EngineTile>() : nullptr;
    }
    int maxZoomLevel() override { return 19; }
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up as plain text. An unknown
// kind gives null; kind itself must not be null, since strcmp reads it.
extern "C" SPtr<Tarnel::GObject> createEngineObject(const char* kind)
{
    if (std::strcmp(kind, "command") == 0)
        return std::make_shared<Tarnel::CommandEvent>("Stop");
    if (std::strcmp(kind, "tiles") == 0)
        return std::make_shared<EngineTiles>();
    if (std::strcmp(kind, "frame") == 0)
        return std::make_shared<EngineFrame>(7, 12.5);
    return nullptr;
}
