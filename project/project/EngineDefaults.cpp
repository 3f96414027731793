/*
 * Builds the engine's defaults as one list of text pairs. Both the numeric lookup and the
 * insertion into a store read that list, so a default changed there reaches both.
 */
#include "project/project/EngineDefaults.h"

#include "framework/config/Config.h"

#include <charconv>

std::string defaultCacheFolder(const std::string& projectFolder)
{
    return projectFolder + "/tessara/tilecache";
}

std::vector<EngineDefault> engineDefaults(bool online, const std::string& projectFolder)
{
    const std::string coordinate = Tarnel::Config::Instance().GetString("MainWindow.Coordinate", "GCJ");
    return {
        {"SLAM.Feature", "Sift"},
        {"SLAM.Vocabulary", "sift_10_4_tf_l1.gbow"},
        {"SLAM.isOnline", online ? "2" : "0"},
        {"SLAM.nFeature", "1000"},
        {"SLAM.LostRestart", "10"},
        {"SLAM.MaxOverlap", "0.92"},
        {"Tessara.CacheFolder", defaultCacheFolder(projectFolder)},
        {"Tessara.Coordinate", coordinate},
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
        {"Tessara.Thread", online ? "1" : "0"},
    };
}

double engineDefaultNumber(const std::string& name)
{
    // Built as for an offline run, so "SLAM.isOnline" and "Tessara.Thread" give 0 here, though an
    // online run gets 2 and 1.
    for (const auto& [key, text] : engineDefaults(false, std::string())) {
        double value = 0;
        // Parsing ignores the locale, so "0.92" gives 0.92 everywhere. "Sift" does not start with
        // a number, so it falls through to 0.
        if (key == name && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc())
            return value;
    }
    return 0;
}

void insertEngineDefaults(Tarnel::Config& store, bool online, const std::string& projectFolder)
{
    // `OrvaneProject::open` calls this after reading the project file into the same store, so the
    // file's own values come first.
    for (const auto& [name, value] : engineDefaults(online, projectFolder))
        store.Insert(name, value, false);
}
