// Map type names from configuration and commands: exact enumerator names
// give their fixed values, anything else -1.

#include "visualizer/map2d/MapTypeName.h"

#include <gtest/gtest.h>

TEST(MapTypeName, EnumeratorNamesGiveTheirValues)
{
    const struct {
        const char* name;
        int value;
    } cases[] = {
        {"GaoDeMap", 2},         {"GaoDeSatellite", 3},      {"GoogleMap", 1},
        {"GoogleHybrid", 20},    {"BingHybrid", 666},        {"ArcGIS_MapsLT_Map_Hybrid", 1003},
        {"YandexMapRu", 5000},   {"Statkart_Topo2", 5500},   {"GoogleHybridKorea", 4005},
        {"gaodemap", -1},        {"GaoDeMap ", -1},          {"", -1},
        {"MapType::GaoDeMap", -1}, {"core::MapType::GoogleMap", -1}, {"4004", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapTypeFromName(c.name), c.value) << '"' << c.name << '"';
}
