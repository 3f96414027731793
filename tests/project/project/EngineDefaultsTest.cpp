/*
 * Pins down the default settings a run gets: the exact table and its order offline, the entries
 * that differ online or under another window coordinate, and the rule that inserting the defaults
 * leaves values already in the store alone.
 */
#include "project/project/EngineDefaults.h"

#include "framework/config/Config.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

// Copied from the table of defaults a run starts with, in its order.
const std::vector<EngineDefault> offlineTable = {
    {"SLAM.Feature", "Sift"},
    {"SLAM.Vocabulary", "sift_10_4_tf_l1.gbow"},
    {"SLAM.isOnline", "0"},
    {"SLAM.nFeature", "1000"},
    {"SLAM.LostRestart", "10"},
    {"SLAM.MaxOverlap", "0.92"},
    {"Tessara.CacheFolder", "/d/p1/tessara/tilecache"},
    {"Tessara.Coordinate", "GCJ"},
    {"Tessara.WarpMode", "DLT"},
    {"Tessara.Blender", "Multiband"},
    {"Tessara.MaxZoom", "19"},
    {"Tessara.MinZoom", "15"},
    {"Tessara.RenderZooms", "4"},
    {"Tessara.PlaneFittingThreshold", "20"},
    {"Tessara.PyrLayers", "5"},
    {"Tessara.CacheMB", "1000"},
    {"Tessara.SeamScale", "0.1"},
    {"Tessara.DiatePixel", "18"},
    {"Tessara.Thread", "0"},
};

}  // namespace

TEST(EngineDefaultsTest, OfflineTable)
{
    EXPECT_EQ(engineDefaults(false, "/d/p1"), offlineTable);
}

TEST(EngineDefaultsTest, OnlineAndCoordinateEntries)
{
    // The coordinate default is read from the process-wide config, not from an argument, so the
    // test has to change it there.
    const orvane::test::ScopedValue<std::string> coordinate(
        Tarnel::Config::Instance().GetString("MainWindow.Coordinate", "GCJ"), "GPS");
    std::vector<EngineDefault> expected = offlineTable;
    // Indexes count from 0 in the table above: 2 is SLAM.isOnline, 7 Tessara.Coordinate, 18
    // Tessara.Thread. An entry added before them shifts them.
    expected[2].second = "2";
    expected[7].second = "GPS";
    expected[18].second = "1";
    EXPECT_EQ(engineDefaults(true, "/d/p1"), expected);
}

TEST(EngineDefaultsTest, ValuesFromTheFileWin)
{
    Tarnel::Config store;
    store.Insert("SLAM.MaxOverlap", "0.95");
    store.Insert("Tessara.CacheFolder", "");
    insertEngineDefaults(store, false, "/d/p1");
    EXPECT_EQ(store.textTable.at("SLAM.MaxOverlap"), "0.95");
    // An empty text counts as a value and is not filled with the default.
    EXPECT_EQ(store.textTable.at("Tessara.CacheFolder"), "");
    EXPECT_EQ(store.textTable.at("SLAM.nFeature"), "1000");
    EXPECT_EQ(store.textTable.size(), offlineTable.size());
}
