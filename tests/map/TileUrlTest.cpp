// The address of a tile for every single-layer map type, the provider
// strings and the user agent. The expected URLs are written out by hand.

#include "map/core/UrlFactory.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMetaEnum>
#include <QRegularExpression>

#include <map>

using core::MapType;
using core::Point;

namespace {

// A factory that never probes, so the built-in versions are used.
struct Factory : core::UrlFactory {
    // The switch must be off before the first address is asked for: versions taken from a probe
    // could differ from those written into kUrls, such as m@284.
    Factory() { correctVersions = false; }
    // The language is fixed to pt-PT so that it can be found in the result: as hl= for Google,
    // .intl= for Yahoo and mkt= for Bing.
    QString url(MapType::Types type, int x, int y, int zoom) { return TileUrl(type, {x, y}, zoom, "pt-PT"); }
};

// X 1, Y 2, zoom 3 for every rule: server (1 + 2*2) mod n, word prefix of
// (3 + 2) mod 8 letters, row from the south 2^2 - 1 - 2 for Yahoo and
// 2^3 - 1 - 2 for SigPac, quadkey "021".
const std::map<MapType::Types, QString> kUrls = {
    {MapType::GoogleMap, "https://mt1.google.cn/vt/lyrs=m@284&hl=pt-PT&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleSatellite, "https://khm1.google.cn/kh/v=163&hl=pt-PT&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleLabels, "https://mt1.google.com/vt/lyrs=h@284&hl=pt-PT&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleTerrain, "https://mt1.google.com/vt/v=t@132,r@284&hl=pt-PT&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleMapChina, "https://mt1.google.cn/vt/lyrs=m@132&hl=zh-CN&gl=cn&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleSatelliteChina, "https://mt1.google.cn/vt/lyrs=s@71&gl=cn&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleLabelsChina, "https://mt1.google.cn/vt/imgtp=png32&lyrs=h@132&hl=zh-CN&gl=cn&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleTerrainChina, "https://mt1.google.com/vt/lyrs=t@125,r@132&hl=zh-CN&gl=cn&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleMapKorea, "https://mt1.gmaptiles.co.kr/mt/v=kr1.12&hl=pt-PT&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleSatelliteKorea, "https://khm1.google.co.kr/kh/v=66&x=1&y=2&z=3&s=Galil"},
    {MapType::GoogleLabelsKorea, "https://mt1.gmaptiles.co.kr/mt/v=kr1t.12&hl=pt-PT&x=1&y=2&z=3&s=Galil"},
    {MapType::GaoDeMap, "http://webrd01.is.autonavi.com/appmaptile?style=7&x=1&y=2&z=3"},
    {MapType::GaoDeSatellite, "http://webrd01.is.autonavi.com/appmaptile?style=6&x=1&y=2&z=3"},
    {MapType::OpenStreetMap, "http://c.tile.openstreetmap.org/3/1/2.png"},
    {MapType::OpenStreetOsm, "http://c.tah.openstreetmap.org/Tiles/tile/3/1/2.png"},
    {MapType::OpenStreetMapSurfer, "http://tiles1.mapsurfer.net/tms_r.ashx?x=1&y=2&z=3"},
    {MapType::OpenStreetMapSurferTerrain, "http://tiles2.mapsurfer.net/tms_t.ashx?x=1&y=2&z=3"},
    {MapType::YahooMap, "http://maps2.yimg.com/hx/tl?v=4.3&.intl=pt-PT&x=1&y=1&z=4&r=1"},
    {MapType::YahooSatellite, "http://maps3.yimg.com/ae/ximg?v=1.9&t=a&s=256&.intl=pt-PT&x=1&y=1&z=4&r=1"},
    {MapType::YahooLabels, "http://maps1.yimg.com/hx/tl?v=4.3&t=h&.intl=pt-PT&x=1&y=1&z=4&r=1"},
    {MapType::BingMap, "http://ecn.t1.tiles.virtualearth.net/tiles/r021.png?g=563&mkt=pt-PT"},
    {MapType::BingSatellite, "http://ecn.t1.tiles.virtualearth.net/tiles/a021.jpeg?g=563&mkt=pt-PT"},
    {MapType::BingHybrid, "http://ecn.t1.tiles.virtualearth.net/tiles/h021.jpeg?g=563&mkt=pt-PT"},
    {MapType::ArcGIS_Map,
     "http://server.arcgisonline.com/ArcGIS/rest/services/ESRI_StreetMap_World_2D/MapServer/tile/3/2/1"},
    {MapType::ArcGIS_Satellite,
     "http://server.arcgisonline.com/ArcGIS/rest/services/ESRI_Imagery_World_2D/MapServer/tile/3/2/1"},
    {MapType::ArcGIS_ShadedRelief,
     "http://server.arcgisonline.com/ArcGIS/rest/services/ESRI_ShadedRelief_World_2D/MapServer/tile/3/2/1"},
    {MapType::ArcGIS_Terrain, "http://server.arcgisonline.com/ArcGIS/rest/services/NGS_Topo_US_2D/MapServer/tile/3/2/1"},
    {MapType::ArcGIS_WorldTopo,
     "http://server.arcgisonline.com/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/3/2/1"},
    {MapType::ArcGIS_MapsLT_Map, "http://www.maps.lt/cache/mapslt/map/_alllayers/L03/R00000002/C00000001.png"},
    {MapType::ArcGIS_MapsLT_OrtoFoto,
     "http://www.maps.lt/cache/mapslt_ortofoto/map/_alllayers/L03/R00000002/C00000001.jpg"},
    {MapType::ArcGIS_MapsLT_Map_Labels,
     "http://www.maps.lt/cache/mapslt_ortofoto_overlay/map/_alllayers/L03/R00000002/C00000001.png"},
    {MapType::PergoTurkeyMap, "http://map1.pergo.com.tr/tile/03/000/000/001/000/000/002.png"},
    {MapType::SigPacSpainMap, "http://sigpac.mapa.es/kmlserver/raster/3@3785/3.1.5.img"},
    {MapType::YandexMapRu, "http://vec02.maps.yandex.net/tiles?l=map&v=2.16.0&x=1&y=2&z=3"},
    {MapType::Statkart_Topo2, "http://opencache.statkart.no/gatekeeper/gk/gk.open_gmaps?layers=topo2&zoom=3&x=1&y=2"},
};

// Walks the enum through Qt's meta-object instead of walking kUrls, so a map type added to the
// enum without a row in the table makes the test fail.
TEST(TileUrl, EverySingleLayerTypeHasItsAddressAndHybridsHaveNone)
{
    Factory factory;
    const QMetaEnum types = QMetaEnum::fromType<MapType::Types>();
    int singleLayer = 0;
    for (int i = 0; i < types.keyCount(); ++i) {
        const auto type = static_cast<MapType::Types>(types.value(i));
        // A hybrid is drawn from several layers, each fetched under the address of its own type,
        // so the hybrid type itself yields an empty string. BingHybrid is not listed here because
        // its tiles come from one address, h021.jpeg.
        const bool hybrid = type == MapType::GoogleHybrid || type == MapType::GoogleHybridChina
                            || type == MapType::YahooHybrid || type == MapType::ArcGIS_MapsLT_Map_Hybrid
                            || type == MapType::GoogleHybridKorea;
        if (hybrid) {
            EXPECT_TRUE(factory.url(type, 1, 2, 3).isEmpty()) << types.key(i);
            continue;
        }
        ++singleLayer;
        // Has to stop the test before kUrls.at() below, which throws when the type has no row.
        ASSERT_EQ(kUrls.count(type), 1u) << types.key(i);
        EXPECT_EQ(factory.url(type, 1, 2, 3), kUrls.at(type)) << types.key(i);
    }
    // The loop cannot notice a type that was taken out of the enum while its row stayed in kUrls;
    // this count does. It has to change together with the table.
    EXPECT_EQ(singleLayer, 35);
    EXPECT_TRUE(factory.url(static_cast<MapType::Types>(4004), 1, 2, 3).isEmpty());
}

TEST(TileUrl, GoogleSuffixesFollowTheTileNumbers)
{
    Factory factory;
    // Five-digit rows carry an "&s=" after the column.
    EXPECT_TRUE(factory.url(MapType::GoogleMap, 0, 10000, 15).contains("&x=0&s=&y=10000&"));
    // Row 99999 is the last one with the extra "&s=". The zoom is 17 here because zoom 15 has just
    // 2^15 = 32768 rows, while zoom 17 has 131072.
    EXPECT_TRUE(factory.url(MapType::GoogleMap, 0, 99999, 17).contains("&x=0&s=&y=99999&"));
    // The rows just outside the range, 100000 here and 9999 below, pin both of its ends.
    EXPECT_TRUE(factory.url(MapType::GoogleMap, 0, 100000, 17).contains("&x=0&y=100000&"));
    EXPECT_TRUE(factory.url(MapType::GoogleMap, 0, 9999, 15).contains("&x=0&y=9999&"));
    // The word prefix runs from none to the whole word.
    EXPECT_TRUE(factory.url(MapType::GoogleMap, 0, 0, 3).endsWith("&z=3&s="));
    // The prefix length is (3 * X + Y) mod 8: 3 * 2 + 1 = 7 takes all seven letters, and tile 1, 0
    // on the next line gives 3, hence "Gal".
    EXPECT_TRUE(factory.url(MapType::GoogleMap, 2, 1, 3).endsWith("&s=Galileo"));
    EXPECT_TRUE(factory.url(MapType::GoogleLabels, 1, 0, 3).endsWith("&s=Gal"));
    // The language argument is ignored by the China rules.
    EXPECT_TRUE(factory.TileUrl(MapType::GoogleTerrainChina, {1, 2}, 3, "de").contains("hl=zh-CN"));
    // The counterpart of the China check: the same call for an ordinary Google type does carry the
    // caller's language. TileUrl is called directly since url() always passes pt-PT.
    EXPECT_TRUE(factory.TileUrl(MapType::GoogleMap, {1, 2}, 3, "de").contains("hl=de"));
}

TEST(TileUrl, ProviderSpecificNumbers)
{
    Factory factory;
    // The server is (3 + 2 * 5) mod 4 = 1. In binary X is 011 and Y is 101; each digit is the X
    // bit plus twice the Y bit, from the highest down: 2, 1, 3.
    EXPECT_EQ(factory.url(MapType::BingMap, 3, 5, 3), "http://ecn.t1.tiles.virtualearth.net/tiles/r213.png?g=563&mkt=pt-PT");
    // At zoom 0 the quadkey has no digits, so the letter r is followed directly by the extension.
    EXPECT_EQ(factory.url(MapType::BingMap, 0, 0, 0), "http://ecn.t0.tiles.virtualearth.net/tiles/r.png?g=563&mkt=pt-PT");
    // (1 + 2 * 1) mod 3 = 0 picks the first of the servers a, b and c.
    EXPECT_EQ(factory.url(MapType::OpenStreetMap, 1, 1, 5), "http://a.tile.openstreetmap.org/5/1/1.png");
    // Yahoo counts rows from the south with 2^(zoom - 1) - 1 - Y, here 512 - 1 - 100 = 411, and
    // its z is the zoom plus one.
    EXPECT_TRUE(factory.url(MapType::YahooMap, 0, 100, 10).contains("&y=411&z=11&"));
    // ArcGIS puts the row before the column. Different numbers for X and Y are needed to catch a
    // swap.
    EXPECT_TRUE(factory.url(MapType::ArcGIS_Map, 17, 9, 5).endsWith("/MapServer/tile/5/9/17"));
    // Row and column are eight-digit lowercase hex: 300 is 12c and 26 is 1a. The zoom in L05 stays
    // decimal.
    EXPECT_TRUE(factory.url(MapType::ArcGIS_MapsLT_Map, 26, 300, 5).endsWith("/L05/R0000012c/C0000001a.png"));
    // Each number is padded to nine digits and cut into groups of three. Y goes in as given: the
    // loader turns the row round for this map before it asks for the address.
    EXPECT_TRUE(factory.url(MapType::PergoTurkeyMap, 345, 12345678, 7).endsWith("/tile/07/000/000/345/012/345/678.png"));
    // A ten-digit number does not lose its last digit: the third group takes whatever is left,
    // 7890.
    EXPECT_TRUE(factory.url(MapType::PergoTurkeyMap, 1234567890, 0, 7).contains("/tile/07/123/456/7890/"));
    // Yandex numbers its servers from one, so the index is raised by one: tile 0, 0 gives 0 and
    // vec01, tile 1, 1 gives 3 and vec04.
    EXPECT_TRUE(factory.url(MapType::YandexMapRu, 0, 0, 3).startsWith("http://vec01.maps.yandex.net/"));
    EXPECT_TRUE(factory.url(MapType::YandexMapRu, 1, 1, 3).startsWith("http://vec04.maps.yandex.net/"));

    // The token is read on each call, so setting it after earlier calls takes effect. While it is
    // empty the address ends at mkt, as the rows of kUrls show.
    factory.BingToken = "T0ken";
    EXPECT_TRUE(factory.url(MapType::BingSatellite, 1, 2, 3).endsWith("&mkt=pt-PT&token=T0ken"));
}

TEST(TileUrl, SigPacHasLayersUpToZoom19Only)
{
    Factory factory;
    // The layer name is looked up by zoom, MTN25 for 15, and the row is counted from the south:
    // 2^15 - 1 - 100 = 32667.
    EXPECT_EQ(factory.url(MapType::SigPacSpainMap, 5, 100, 15),
              "http://sigpac.mapa.es/kmlserver/raster/MTN25@3785/15.5.32667.img");
    EXPECT_EQ(factory.url(MapType::SigPacSpainMap, 0, 0, 0), "http://sigpac.mapa.es/kmlserver/raster/0@3785/0.0.0.img");
    EXPECT_TRUE(factory.url(MapType::SigPacSpainMap, 0, 0, 19).contains("/ORTOFOTOS@3785/19.0.524287.img"));
    // The last layer name belongs to zoom 19. A higher zoom has to give an empty string and not
    // index the table of names.
    EXPECT_TRUE(factory.url(MapType::SigPacSpainMap, 0, 0, 20).isEmpty());
    EXPECT_TRUE(factory.url(MapType::SigPacSpainMap, 0, 0, 25).isEmpty());
}

TEST(TileUrl, NumbersOutsideTheWorldNeverBreakAnAddress)
{
    Factory factory;
    // Corners of the int range as well as small negatives: X + 2 * Y for the largest point is
    // 6442450941, too big for 32 bits. The smallest int is written as a subtraction because
    // 2147483648 itself does not fit an int.
    for (const Point& p : {Point(-1, 0), Point(0, -7), Point(-5, -5), Point(2147483647, 2147483647),
                           Point(-2147483647 - 1, -2147483647 - 1)}) {
        for (int n : {1, 2, 3, 4}) {
            const int index = core::UrlFactory::ServerIndex(p, n);
            EXPECT_GE(index, 0);
            EXPECT_LT(index, n);
        }
        // The tile numbers are not checked against the zoom: a point outside the world still gets
        // an address, if one no server may have a tile for.
        EXPECT_FALSE(factory.url(MapType::OpenStreetMap, p.X, p.Y, 3).isEmpty());
        EXPECT_FALSE(factory.url(MapType::GoogleMap, p.X, p.Y, 3).isEmpty());
        EXPECT_FALSE(factory.url(MapType::YahooMap, p.X, p.Y, 3).isEmpty());
    }
    // The remainder of a negative number is negative in C++, -1 % 4 being -1, so the index has to
    // be wrapped to 3 to name a server.
    EXPECT_EQ(core::UrlFactory::ServerIndex({-1, 0}, 4), 3);
    // Unlike the tile numbers, the zoom is checked: a negative one, or 31 for Yahoo, yields an
    // empty string.
    EXPECT_TRUE(factory.url(MapType::OpenStreetMap, 1, 2, -1).isEmpty());
    EXPECT_TRUE(factory.url(MapType::YahooMap, 1, 2, 31).isEmpty());
}

TEST(TileUrl, QuadKeysCountLevelsFromTheTop)
{
    EXPECT_EQ(core::UrlFactory::QuadKey(3, 5, 3), "213");
    EXPECT_EQ(core::UrlFactory::QuadKey(0, 0, 0), "");
    // Leading zeros are kept, as the length of the key is what tells the zoom.
    EXPECT_EQ(core::UrlFactory::QuadKey(0, 0, 2), "00");
    EXPECT_EQ(core::UrlFactory::QuadKey(1, 1, 1), "3");
    // A key with mixed bits at all 16 levels: the top bits of X, 1000, and of Y, 0101, give the
    // first digits 1202.
    EXPECT_EQ(core::UrlFactory::QuadKey(35210, 21493, 16), "1202102332221212");
}

TEST(ProviderStrings, StartValues)
{
    const core::ProviderStrings strings;
    EXPECT_EQ(strings.VersionGoogleSatelliteChina, "s@71");
    EXPECT_EQ(strings.VersionGoogleMap, "m@284");
    EXPECT_TRUE(strings.BingToken.isEmpty());
    // The Google rule takes a length modulo 8, from 0 to 7, so the word must have exactly seven
    // letters.
    EXPECT_EQ(strings.TileWord.size(), 7);
    // Checks the shape of the key alone, its length and alphabet, so that another key of the same
    // form still passes.
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]{86}$").match(strings.GeocoderKey).hasMatch());

    // The index is the zoom. Zoom 4 still uses its own number as the name; from 5 on the layers
    // are named, and the neighbours 10 and 11 would show a table shifted by one.
    EXPECT_EQ(core::SigPacLayerNames[4], "4");
    EXPECT_EQ(core::SigPacLayerNames[5], "MTNSIGPAC");
    EXPECT_EQ(core::SigPacLayerNames[10], "MTN2000");
    EXPECT_EQ(core::SigPacLayerNames[11], "MTN200");
    EXPECT_EQ(core::SigPacLayerNames[19], "ORTOFOTOS");

    const QString year = QString::number(QDate::currentDate().year());
    for (const QString& text :
         {core::ProviderAttributions::AttributionGoogle, core::ProviderAttributions::AttributionOpenStreetMap,
          core::ProviderAttributions::AttributionYahoo, core::ProviderAttributions::AttributionMicrosoft,
          core::ProviderAttributions::AttributionEsri}) {
        // The texts are built with the current year in place of a %1 marker; the second check
        // finds a marker that was left unfilled.
        EXPECT_TRUE(text.contains(year)) << text.toStdString();
        EXPECT_FALSE(text.contains("%1")) << text.toStdString();
    }
}

TEST(UserAgent, LooksLikeAFirefoxOfTheLastFourYearsAndRepeats)
{
    const core::UrlFactory factory;
    const QString agent = QString::fromLatin1(factory.userAgent);
    // The digits after Gecko/ are a date: a year, the fixed month 11 and a two-digit day. With the
    // last four digits pinned, the first group can match just the year.
    const QRegularExpressionMatch m =
        QRegularExpression("^Mozilla/5\\.0 \\(Windows NT 6\\.1; WOW64; rv:(\\d+)\\.0\\) Gecko/(\\d+)11(\\d\\d) "
                           "Firefox/(\\d+)\\.0\\.(\\d+)$")
            .match(agent);
    ASSERT_TRUE(m.hasMatch()) << agent.toStdString();
    const int year = QDate::currentDate().year();
    EXPECT_GE(m.captured(1).toInt(), 3);
    EXPECT_LE(m.captured(1).toInt(), 13);
    EXPECT_GE(m.captured(2).toInt(), year - 4);
    EXPECT_LE(m.captured(2).toInt(), year - 1);
    // The day stays within 10 to 29, so it has two digits without padding and exists in November.
    EXPECT_GE(m.captured(3).toInt(), 10);
    EXPECT_LE(m.captured(3).toInt(), 29);
    EXPECT_GE(m.captured(4).toInt(), 3);
    EXPECT_LE(m.captured(4).toInt(), 13);
    EXPECT_GE(m.captured(5).toInt(), 1);
    EXPECT_LE(m.captured(5).toInt(), 9);

    // A second factory in the same process must give the same agent; one drawn anew for each
    // factory would make this fail.
    EXPECT_EQ(core::UrlFactory().userAgent, factory.userAgent);
}

}  // namespace
