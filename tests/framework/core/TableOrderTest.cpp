// The engine is built against the same tables: every operation must sit at
// its index, the unnamed ones included, or the engine calls the wrong one.

#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/core/MapPoint.h"
#include "framework/core/TileManager.h"
#include "framework/dataset/Dataset.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

using namespace Tarnel;

// The index of a virtual function in its class's table, read from a pointer
// to member in the x86 form of the Itanium C++ ABI (table offset in bytes
// plus one).
template <typename MemberFunction>
std::ptrdiff_t slot(MemberFunction function)
{
    // Under this ABI a pointer to member is two words: the function part, then an adjustment to
    // the object pointer. The copy below relies on that size, so another layout stops the build
    // here.
    static_assert(sizeof function == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &function, sizeof words);
    // For a virtual function the first word is its byte offset plus one. With 8-byte pointers,
    // index 7 is held as 57, and (57 - 1) / 8 gives 7. A non-virtual function would hold an
    // address instead, and the result would mean nothing.
    return (words[0] - 1) / std::ptrdiff_t(sizeof(void*));
}

struct Entry {
    const char* name;
    std::ptrdiff_t slot;
    std::ptrdiff_t expected;
};

// Compares with EXPECT_EQ, so one run reports every entry that has moved, by name. On other
// processors the first word may be encoded differently, so the check is skipped; the skip returns
// from this helper only, so code placed after a call would still run.
void expectSlots(std::initializer_list<Entry> entries)
{
#if defined(__x86_64__) || defined(__i386__)
    for (const Entry& e : entries)
        EXPECT_EQ(e.slot, e.expected) << e.name;
#else
    (void)entries;
    GTEST_SKIP() << "pointer-to-member layout checked on x86 only";
#endif
}

TEST(TableOrder, ObjectAndFrame)
{
    // Gaps in the expected numbers are entries not checked by name. An entry added or dropped in a
    // gap still shows, because it shifts the named ones behind it: losing index 30 would move
    // featurePixel from 31 to 30. An override keeps its base's index, so both type rows expect 2,
    // and MapFrame's own entries start at 7, right after reserved6.
    expectSlots({
        {"GObject::type", slot(&GObject::type), 2},
        {"GObject::call", slot(&GObject::call), 3},
        {"GObject::draw", slot(&GObject::draw), 4},
        {"GObject::reserved6", slot(&GObject::reserved6), 6},
        {"MapFrame::type", slot(&MapFrame::type), 2},
        {"cameraNum", slot(&MapFrame::cameraNum), 7},
        {"cameraPose", slot(&MapFrame::cameraPose), 8},
        {"imageChannels", slot(&MapFrame::imageChannels), 9},
        {"camera", slot(&MapFrame::camera), 10},
        {"image", slot(&MapFrame::image), 11},
        {"setImage", slot(&MapFrame::setImage), 12},
        {"IMUNum", slot(&MapFrame::IMUNum), 14},
        {"IMUPose", slot(&MapFrame::IMUPose), 15},
        {"pitchYawRoll", slot(&MapFrame::pitchYawRoll), 21},
        {"PYRSigma", slot(&MapFrame::PYRSigma), 22},
        {"GPSNum", slot(&MapFrame::GPSNum), 23},
        {"GPSPose", slot(&MapFrame::GPSPose), 24},
        {"lonLatAlt", slot(&MapFrame::lonLatAlt), 25},
        {"lonLatAltSigma", slot(&MapFrame::lonLatAltSigma), 26},
        {"ecef", slot(&MapFrame::ecef), 27},
        {"height", slot(&MapFrame::height), 28},
        {"featureNum", slot(&MapFrame::featureNum), 29},
        {"featurePixel", slot(&MapFrame::featurePixel), 31},
        {"featureColor", slot(&MapFrame::featureColor), 34},
        {"featureIDepth", slot(&MapFrame::featureIDepth), 35},
        {"observations", slot(&MapFrame::observations), 42},
        {"connections", slot(&MapFrame::connections), 48},
        {"scale", slot(&MapFrame::scale), 56},  // the last of 57
    });
}

TEST(TableOrder, MapPointTilesAndDataset)
{
    // Numbering is per class, so several classes have an entry at 7. Each function named here
    // needs a single signature in its class, since slot() cannot deduce its argument from an
    // overloaded name.
    expectSlots({
        {"Map::frame", slot(&Map::frame), 14},
        {"Map::point", slot(&Map::point), 15},
        {"Map::frames", slot(&Map::frames), 16},
        {"Map::points", slot(&Map::points), 17},
        {"Map::save", slot(&Map::save), 21},
        {"MapPoint::position", slot(&MapPoint::position), 7},
        {"MapPoint::color", slot(&MapPoint::color), 9},
        {"MapPoint::observations", slot(&MapPoint::observations), 17},
        {"TileManager::tile", slot(&TileManager::tile), 7},
        {"TileManager::maxZoomLevel", slot(&TileManager::maxZoomLevel), 9},
        {"TileManager::save", slot(&TileManager::save), 11},
        {"Tile::image", slot(&Tile::image), 7},
        {"Dataset::type", slot(&Dataset::type), 2},
        {"Dataset::isOpened", slot(&Dataset::isOpened), 7},
        {"Dataset::grabFrame", slot(&Dataset::grabFrame), 8},
        {"Dataset::open", slot(&Dataset::open), 9},
    });
}

}  // namespace
