/*
 * Loads a library at run time, has its factory function make objects, and checks that the program
 * can use them through the shared base classes. Casts must succeed for the right types and fail
 * for the others, and virtual calls must reach the library's overrides or, where there are none,
 * the defaults.
 */
#include "framework/config/Config.h"
#include "framework/core/GEvent.h"
#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"
#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using namespace Tarnel;

// Objects made inside a loaded library are recognised by dynamic type here
// and answer through the table the program was built against.
TEST(CrossLibrary, ObjectsFromALoadedLibraryCastAndDispatch)
{
    // Found along the library path, as the program finds the engine.
    const std::string fixture = ENGINE_FIXTURE;
    // Splits the full path at its last slash: "/x/y.so" would put "/x" in the library path and ask
    // for "y.so". The folder must be set before the lookup.
    Config::Instance().Insert("TARNEL_LIBRARY_PATH", fixture.substr(0, fixture.rfind('/')));
    // Declared before the objects, so it is released after them; their code lives in the library.
    const auto library = Registry::Get(fixture.substr(fixture.rfind('/') + 1));
    ASSERT_TRUE(library);
    using Create = SPtr<GObject> (*)(const char*);
    // The cast is unchecked, so this signature must match the library's function exactly.
    const auto create = reinterpret_cast<Create>(library->getSymbol("createEngineObject"));
    ASSERT_TRUE(create);

    const SPtr<GObject> command = create("command");
    ASSERT_TRUE(command);
    const auto* event = dynamic_cast<CommandEvent*>(command.get());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->cmd, "Stop");
    EXPECT_TRUE(dynamic_cast<GEvent*>(command.get()));
    // Failing casts matter as much, since otherwise a cast that accepts everything would pass.
    EXPECT_FALSE(dynamic_cast<CurrentFrameEvent*>(command.get()));
    EXPECT_FALSE(dynamic_cast<MapFrame*>(command.get()));

    const SPtr<GObject> tilesObject = create("tiles");
    const auto tiles = std::dynamic_pointer_cast<TileManager>(tilesObject);
    ASSERT_TRUE(tiles);
    EXPECT_FALSE(dynamic_cast<GEvent*>(tilesObject.get()));
    EXPECT_EQ(tiles->maxZoomLevel(), 19);
    // Null is a valid answer for a tile that is not there, so callers test before use.
    EXPECT_FALSE(tiles->tile(0, 0, 0));
    const auto tile = tiles->tile(3, 5, 4);
    ASSERT_TRUE(tile);
    const GImage picture = tile->image();
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.type, 24);
    EXPECT_EQ(picture.data[2], 30);

    const SPtr<GObject> frameObject = create("frame");
    const auto frame = std::dynamic_pointer_cast<MapFrame>(frameObject);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(std::dynamic_pointer_cast<Map>(frameObject));
    EXPECT_EQ(frame->type(), "EngineFrame");
    EXPECT_EQ(frame->_id, 7u);
    EXPECT_EQ(frame->_timestamp, 12.5);
    EXPECT_EQ(frame->GPSNum(), 1);
    Point3d position;
    ASSERT_TRUE(frame->lonLatAlt(position, 0));
    EXPECT_EQ(position, Point3d(121.5, 31.25, 48));
    std::map<std::uint64_t, SPtr<FrameConnection>> links;
    ASSERT_TRUE(frame->connections(links));
    EXPECT_EQ(links.count(6), 1u);
    // What the engine's class leaves alone answers with the defaults.
    EXPECT_EQ(frame->cameraNum(), 0);
    EXPECT_FALSE(frame->ecef(position, 0));
    EXPECT_EQ(frame->scale(), 1.0);

    // The frame keeps its dynamic type when carried inside an event made by the program.
    const CurrentFrameEvent current(frame);
    EXPECT_EQ(current.frame->type(), "EngineFrame");
}

}  // namespace
