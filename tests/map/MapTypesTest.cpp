/*
 * Pins the numbers, names and order of the map type and language enumerations, and the layers each
 * map type is drawn from. The expected tables are compared with the enumerations through Qt's
 * meta-objects, entry by entry, so a renamed, renumbered, moved or added entry fails. Both
 * enumerations are reached through typesEnum, which looks for one called Types. The layer and
 * language code lookups are then tried with values inside and outside their enumerations.
 */
#include "map/core/AllLayersOfType.h"
#include "map/core/LanguageType.h"
#include "map/core/MapType.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using core::MapType;

// An enumerator as the meta-object should report it. The list of these is in declaration order,
// not sorted by value: 20 comes before 2.
struct Named {
    int value;
    const char* name;
};

// The published table, in declaration order; configuration files and the
// tile cache depend on every pair.
const std::vector<Named> kMapTypes = {
    {1, "GoogleMap"}, {4, "GoogleSatellite"}, {8, "GoogleLabels"}, {16, "GoogleTerrain"},
    {20, "GoogleHybrid"}, {2, "GaoDeMap"}, {3, "GaoDeSatellite"}, {22, "GoogleMapChina"},
    {24, "GoogleSatelliteChina"}, {26, "GoogleLabelsChina"}, {28, "GoogleTerrainChina"},
    {29, "GoogleHybridChina"}, {32, "OpenStreetMap"}, {33, "OpenStreetOsm"}, {34, "OpenStreetMapSurfer"},
    {35, "OpenStreetMapSurferTerrain"}, {64, "YahooMap"}, {128, "YahooSatellite"}, {256, "YahooLabels"},
    {333, "YahooHybrid"}, {444, "BingMap"}, {555, "BingSatellite"}, {666, "BingHybrid"},
    {777, "ArcGIS_Map"}, {788, "ArcGIS_Satellite"}, {799, "ArcGIS_ShadedRelief"}, {811, "ArcGIS_Terrain"},
    {812, "ArcGIS_WorldTopo"}, {1000, "ArcGIS_MapsLT_Map"}, {1001, "ArcGIS_MapsLT_OrtoFoto"},
    {1002, "ArcGIS_MapsLT_Map_Labels"}, {1003, "ArcGIS_MapsLT_Map_Hybrid"}, {2001, "PergoTurkeyMap"},
    {3001, "SigPacSpainMap"}, {4001, "GoogleMapKorea"}, {4002, "GoogleSatelliteKorea"},
    {4003, "GoogleLabelsKorea"}, {4005, "GoogleHybridKorea"}, {5000, "YandexMapRu"}, {5500, "Statkart_Topo2"},
};

// The position in this list is also the enumerator's value, from 0 for Arabic to 53 for
// ChineseTraditional. An entry put in the middle therefore shifts the value of each one after it.
const std::vector<std::pair<const char*, const char*>> kLanguages = {
    {"Arabic", "ar"}, {"Bulgarian", "bg"}, {"Bengali", "bn"}, {"Catalan", "ca"}, {"Czech", "cs"},
    {"Danish", "da"}, {"German", "de"}, {"Greek", "el"}, {"English", "en"}, {"EnglishAustralian", "en-AU"},
    {"EnglishGreatBritain", "en-GB"}, {"Spanish", "es"}, {"Basque", "eu"}, {"Finnish", "fi"},
    {"Filipino", "fil"}, {"French", "fr"}, {"Galician", "gl"}, {"Gujarati", "gu"}, {"Hindi", "hi"},
    {"Croatian", "hr"}, {"Hungarian", "hu"}, {"Indonesian", "id"}, {"Italian", "it"}, {"Hebrew", "iw"},
    {"Japanese", "ja"}, {"Kannada", "kn"}, {"Korean", "ko"}, {"Lithuanian", "lt"}, {"Latvian", "lv"},
    {"Malayalam", "ml"}, {"Marathi", "mr"}, {"Dutch", "nl"}, {"NorwegianNynorsk", "nn"},
    {"Norwegian", "no"}, {"Oriya", "or"}, {"Polish", "pl"}, {"Portuguese", "pt"},
    {"PortugueseBrazil", "pt-BR"}, {"PortuguesePortugal", "pt-PT"}, {"Romansch", "rm"},
    {"Romanian", "ro"}, {"Russian", "ru"}, {"Slovak", "sk"}, {"Slovenian", "sl"}, {"Serbian", "sr"},
    {"Swedish", "sv"}, {"Tamil", "ta"}, {"Telugu", "te"}, {"Thai", "th"}, {"Turkish", "tr"},
    {"Ukrainian", "uk"}, {"Vietnamese", "vi"}, {"ChineseSimplified", "zh-CN"},
    {"ChineseTraditional", "zh-TW"},
};

// indexOfEnumerator gives -1 when the name is absent. A function that returns a value cannot use
// ASSERT, so the failure is only recorded here; the invalid QMetaEnum then has no keys, and the
// callers' count assertions or lookups fail as well.
QMetaEnum typesEnum(const QMetaObject& meta)
{
    const int index = meta.indexOfEnumerator("Types");
    EXPECT_GE(index, 0);
    return meta.enumerator(index);
}

TEST(MapTypeEnum, MetaObjectHoldsEveryTypeInOrder)
{
    const QMetaEnum types = typesEnum(MapType::staticMetaObject);
    // This has to stop the test, because the loop indexes kMapTypes by the meta-object's count.
    ASSERT_EQ(types.keyCount(), int(kMapTypes.size()));
    for (int i = 0; i < types.keyCount(); ++i) {
        EXPECT_STREQ(types.key(i), kMapTypes[i].name) << i;
        EXPECT_EQ(types.value(i), kMapTypes[i].value) << kMapTypes[i].name;
    }
}

TEST(MapTypeEnum, NamesAndValuesConvertBothWays)
{
    const QMetaEnum types = typesEnum(MapType::staticMetaObject);
    bool ok = false;
    EXPECT_EQ(types.keyToValue("GaoDeMap", &ok), 2);
    EXPECT_TRUE(ok);
    EXPECT_STREQ(types.valueToKey(2), "GaoDeMap");
    // The flag is what marks a failed lookup, since -1 could also be a genuine enumerator value.
    EXPECT_EQ(types.keyToValue("NoSuchMap", &ok), -1);
    EXPECT_FALSE(ok);
    // Lookup by name is case-sensitive.
    EXPECT_EQ(types.keyToValue("gaodemap"), -1);
    // 4004 is a gap between 4003 and 4005; an unused value gives a null pointer, which callers
    // must check before using it as a string.
    EXPECT_EQ(types.valueToKey(4004), nullptr);
}

TEST(MapTypeLayers, HybridsSplitIntoSatelliteThenLabels)
{
    using V = QVector<MapType::Types>;
    // A map type and the layers expected for it, bottom one first. QVector equality includes the
    // order, so a swapped pair fails. The parts follow no arithmetic from the hybrid's number: 20
    // splits into 4 and 8, but 29 into 24 and 26. A new hybrid therefore needs a mapping of its
    // own.
    struct Case {
        int type;
        V layers;
    } cases[] = {
        {20, V{MapType::Types(4), MapType::Types(8)}},
        {29, V{MapType::Types(24), MapType::Types(26)}},
        {333, V{MapType::Types(128), MapType::Types(256)}},
        {1003, V{MapType::Types(1001), MapType::Types(1002)}},
        {4005, V{MapType::Types(4002), MapType::Types(4003)}},
        {666, V{MapType::Types(666)}},  // Bing's hybrid comes as one layer
        {1, V{MapType::Types(1)}},
        {5500, V{MapType::Types(5500)}},
        {4004, V{MapType::Types(4004)}},  // no such type: passed through
    };
    const core::AllLayersOfType layers;
    for (const Case& c : cases)
        EXPECT_EQ(layers.LayerTypes(MapType::Types(c.type)), c.layers) << c.type;
}

TEST(LanguageTypeCodes, EveryLanguageHasItsPublishedCode)
{
    const core::LanguageType languages;
    const QMetaEnum types = typesEnum(core::LanguageType::staticMetaObject);
    ASSERT_EQ(types.keyCount(), int(kLanguages.size()));
    for (int i = 0; i < types.keyCount(); ++i) {
        EXPECT_STREQ(types.key(i), kLanguages[i].first);
        // Values must run from 0 without gaps, as the next check casts the index straight to a
        // language.
        EXPECT_EQ(types.value(i), i);
        EXPECT_EQ(languages.Code(core::LanguageType::Types(i)).toStdString(), kLanguages[i].second);
    }
    // These name the enumerators directly, so they tie the compiled constants to their codes
    // without going through the table's order.
    EXPECT_EQ(languages.Code(core::LanguageType::PortuguesePortugal), "pt-PT");
    EXPECT_EQ(languages.Code(core::LanguageType::ChineseTraditional), "zh-TW");
    EXPECT_EQ(languages.Code(core::LanguageType::Hebrew), "iw");
    // 54 is the first value past the end and -1 the last before the start; both give an empty code
    // instead of a neighbour's.
    EXPECT_TRUE(languages.Code(core::LanguageType::Types(54)).isEmpty());
    EXPECT_TRUE(languages.Code(core::LanguageType::Types(-1)).isEmpty());
}

}  // namespace
