// The address rules of the single-layer map types.

#include "map/core/FillMarkers.h"
#include "map/core/ProviderHosts.h"
#include "map/core/UrlFactory.h"


#include <algorithm>

namespace core {

namespace {

// Tile numbers are 32-bit; a zoom level past 30 addresses nothing.
constexpr int kMaxAddressableZoom = 30;

QString num(qint64 value)
{
    return QString::number(value);
}

// Replaces each %1 of the pattern at once, so a path added afterwards can use %1 again for a value
// of its own.
QString host(const char* pattern, const QString& server)
{
    return QString::fromLatin1(pattern).replace(QLatin1String("%1"), server);
}

// Zero-padded to nine digits and cut into groups of three: 345 becomes
// 000/000/345. Longer numbers keep all their digits.
QString grouped(int value)
{
    // The second slash goes in at 7 because the first has already moved the text by one place.
    // 1234567 becomes 001/234/567, and the ten digits of 1073741823 give 107/374/1823.
    QString text = QString::number(value).rightJustified(9, QLatin1Char('0'));
    text.insert(3, QLatin1Char('/'));
    text.insert(7, QLatin1Char('/'));
    return text;
}

// Eight lower-case hex digits: 300 becomes 0000012c. The cast to unsigned keeps a negative number
// within eight digits, as its 32-bit pattern.
QString hex8(int value)
{
    return QStringLiteral("%1").arg(static_cast<uint>(value), 8, 16, QLatin1Char('0'));
}

// One row per Google map type. The version is a pointer to a member, not text, so each URL reads
// the string the factory holds at that moment, including one the probe has replaced.
struct GoogleRule {
    MapType::Types type;
    const char* word;
    const char* domain;
    // Path and query after the host; %1 and %2 are the host's word and
    // server number, %3 the path word and %4 the version.
    const char* path;
    const char* pathWord;
    QString ProviderStrings::*version;
    // Null: the caller's language; empty: the template has none.
    const char* language;
    // Whether building an address may first run the version probe. A row with false takes the
    // stored version as it stands, which for the two satellite ones can be a probed one if another
    // type triggered the probe.
    bool probe;
};

// The markers must agree with the order of the values in GoogleUrl. A row with a language has ten:
// %5 language, %6 column, %7 marker of five-digit rows, %8 row, %9 zoom, %10 word prefix. A row
// whose language is empty has nine, so the column moves to %5 and the rest follow. Switching a
// language between empty and not empty means renumbering the path.
const GoogleRule kGoogleRules[] = {
    {MapType::GoogleMap, hosts::GoogleMapWord, hosts::GoogleChinaDomain,
     "/%3/lyrs=%4&hl=%5&x=%6%7&y=%8&z=%9&s=%10", "vt", &ProviderStrings::VersionGoogleMap, nullptr, true},
    {MapType::GoogleSatellite, hosts::GoogleSatelliteWord, hosts::GoogleChinaDomain,
     "/%3/v=%4&hl=%5&x=%6%7&y=%8&z=%9&s=%10", "kh", &ProviderStrings::VersionGoogleSatellite, nullptr, true},
    {MapType::GoogleLabels, hosts::GoogleMapWord, hosts::GoogleMainDomain,
     "/%3/lyrs=%4&hl=%5&x=%6%7&y=%8&z=%9&s=%10", "vt", &ProviderStrings::VersionGoogleLabels, nullptr, true},
    {MapType::GoogleTerrain, hosts::GoogleMapWord, hosts::GoogleMainDomain,
     "/%3/v=%4&hl=%5&x=%6%7&y=%8&z=%9&s=%10", "vt", &ProviderStrings::VersionGoogleTerrain, nullptr, true},
    {MapType::GoogleMapChina, hosts::GoogleMapWord, hosts::GoogleChinaDomain,
     "/%3/lyrs=%4&hl=%5&gl=cn&x=%6%7&y=%8&z=%9&s=%10", "vt", &ProviderStrings::VersionGoogleMapChina, "zh-CN",
     true},
    {MapType::GoogleSatelliteChina, hosts::GoogleMapWord, hosts::GoogleChinaDomain,
     "/%3/lyrs=%4&gl=cn&x=%5%6&y=%7&z=%8&s=%9", "vt", &ProviderStrings::VersionGoogleSatelliteChina, "", false},
    {MapType::GoogleLabelsChina, hosts::GoogleMapWord, hosts::GoogleChinaDomain,
     "/%3/imgtp=png32&lyrs=%4&hl=%5&gl=cn&x=%6%7&y=%8&z=%9&s=%10", "vt", &ProviderStrings::VersionGoogleLabelsChina,
     "zh-CN", true},
    {MapType::GoogleTerrainChina, hosts::GoogleMapWord, hosts::GoogleMainDomain,
     "/%3/lyrs=%4&hl=%5&gl=cn&x=%6%7&y=%8&z=%9&s=%10", "vt", &ProviderStrings::VersionGoogleTerrainChina, "zh-CN",
     true},
    {MapType::GoogleMapKorea, hosts::GoogleMapWord, hosts::GoogleKoreaMirrorDomain,
     "/%3/v=%4&hl=%5&x=%6%7&y=%8&z=%9&s=%10", "mt", &ProviderStrings::VersionGoogleMapKorea, nullptr, false},
    {MapType::GoogleSatelliteKorea, hosts::GoogleSatelliteWord, hosts::GoogleKoreaDomain,
     "/%3/v=%4&x=%5%6&y=%7&z=%8&s=%9", "kh", &ProviderStrings::VersionGoogleSatelliteKorea, "", false},
    {MapType::GoogleLabelsKorea, hosts::GoogleMapWord, hosts::GoogleKoreaMirrorDomain,
     "/%3/v=%4&hl=%5&x=%6%7&y=%8&z=%9&s=%10", "mt", &ProviderStrings::VersionGoogleLabelsKorea, nullptr, false},
};

const GoogleRule* googleRule(MapType::Types type)
{
    for (const GoogleRule& rule : kGoogleRules) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

}  // namespace

int UrlFactory::ServerIndex(const Point& pos, const int& n)
{
    if (n <= 0)
        return 0;
    const qint64 sum = static_cast<qint64>(pos.X) + 2 * static_cast<qint64>(pos.Y);
    // The C++ remainder takes the sign of the sum, so n is added and the remainder taken again: a
    // sum of -5 with n = 4 gives -1, then 3. X 3, Y 5 gives 13 % 4 = 1.
    return static_cast<int>(((sum % n) + n) % n);
}

void UrlFactory::ServerSuffixes(const Point& pos, QString& sMarker, QString& wordPrefix) const
{
    sMarker.clear();
    wordPrefix.clear();
    const qint64 sum = 3 * static_cast<qint64>(pos.X) + pos.Y;
    // X 3, Y 5 gives 14 % 8 = 6, so the first six letters of TileWord; a sum divisible by 8 gives
    // an empty prefix.
    wordPrefix = TileWord.left(static_cast<int>(((sum % 8) + 8) % 8));
    if (pos.Y >= 10000 && pos.Y <= 99999)
        sMarker = QStringLiteral("&s=");
}

// One base-4 digit per zoom level, coarsest first; the bit of x counts 1 and the bit of y counts
// 2. For x 3 (011), y 5 (101) and zoom 3 the key is 213. Zoom 0 gives an empty key.
QString UrlFactory::QuadKey(const int& x, const int& y, const int& zoom)
{
    QString key;
    // The cap at 31 keeps the shift within the width of int; a shift by 32 or more would be
    // undefined.
    for (int i = std::min(zoom, 31) - 1; i >= 0; --i) {
        const int digit = ((x >> i) & 1) + 2 * ((y >> i) & 1);
        key += QLatin1Char(static_cast<char>('0' + digit));
    }
    return key;
}

QString UrlFactory::GoogleUrl(const MapType::Types& type, const Point& pos, const int& zoom, const QString& language,
                              const std::function<bool()>& abandoned)
{
    // Dereferenced without a check: the type must have a row in kGoogleRules, which TileUrl tests
    // before it calls.
    const GoogleRule& rule = *googleRule(type);
    QString sMarker;
    QString wordPrefix;
    ServerSuffixes(pos, sMarker, wordPrefix);

    QString version;
    {
        // Covers both the probe and the copy of the version, so this thread does not read a string
        // while another rewrites it. The mutex is not recursive, hence the Locked variant here and
        // not TryCorrectGoogleVersions.
        std::unique_lock lock(probeMutex_);
        if (rule.probe)
            CorrectVersionsLocked(abandoned);
        version = this->*rule.version;
    }

    QStringList values{QLatin1String(rule.word), num(ServerIndex(pos, 4)), QLatin1String(rule.pathWord), version};
    // Null and empty differ: null adds the caller's language, text adds that text, and empty adds
    // no value, which suits the paths with nine markers.
    if (!rule.language)
        values << language;
    else if (*rule.language)
        values << QLatin1String(rule.language);
    values << num(pos.X) << sMarker << num(pos.Y) << num(zoom) << wordPrefix;
    return FillMarkers(QStringLiteral("https://%1%2.") + QLatin1String(rule.domain) + QLatin1String(rule.path), values);
}

QString UrlFactory::TileUrl(const MapType::Types& type, const Point& pos, const int& zoom, const QString& language,
                            const std::function<bool()>& abandoned)
{
    // Must come before the shifts by zoom below, which are undefined for a negative count, and
    // before SigPacLayerNames is indexed by it.
    if (zoom < 0 || zoom > kMaxAddressableZoom)
        return {};
    if (googleRule(type))
        return GoogleUrl(type, pos, zoom, language, abandoned);

    const QString x = num(pos.X);
    const QString y = num(pos.Y);
    const QString z = num(zoom);
    const QString http = QStringLiteral("http://");
    // Yahoo counts rows from the south and zoom levels from 1.
    const QString yahooRow = num((qint64{1} << zoom >> 1) - 1 - pos.Y);
    const QString yahooZoom = num(zoom + 1);
    const QString bingToken = BingToken.isEmpty() ? QString() : QStringLiteral("&token=") + BingToken;
    const QString arcGis = http + QLatin1String(hosts::ArcGisHost) + QStringLiteral("/ArcGIS/rest/services/");
    const QString mapsLt = http + QLatin1String(hosts::MapsLtTileHost) + QStringLiteral("/cache/");
    // Level in two decimal digits, then row before column in hex: zoom 7, X 500, Y 300 gives
    // L07/R0000012c/C000001f4.
    const QStringList mapsLtValues{QStringLiteral("%1").arg(zoom, 2, 10, QLatin1Char('0')), hex8(pos.Y), hex8(pos.X)};
    // ServerIndex yields 0 to 2 here: X 1, Y 2 gives 5 % 3 = 2, so the letter c.
    const QString osmServer = QString(QLatin1Char("abc"[ServerIndex(pos, 3)]));
    const QString bing = http + host(hosts::BingTileHost, num(ServerIndex(pos, 4)));
    const QStringList bingValues{QuadKey(pos.X, pos.Y, zoom), VersionBingMaps, language, bingToken};

    switch (type) {
    case MapType::GaoDeMap:
        return FillMarkers(http + QLatin1String(hosts::GaoDeTileHost) + QStringLiteral("/appmaptile?style=7&x=%1&y=%2&z=%3"),
                           {x, y, z});
    case MapType::GaoDeSatellite:
        return FillMarkers(http + QLatin1String(hosts::GaoDeTileHost) + QStringLiteral("/appmaptile?style=6&x=%1&y=%2&z=%3"),
                           {x, y, z});
    case MapType::OpenStreetMap:
        return FillMarkers(http + host(hosts::OpenStreetMapTileHost, osmServer) + QStringLiteral("/%1/%2/%3.png"),
                           {z, x, y});
    case MapType::OpenStreetOsm:
        return FillMarkers(http + host(hosts::OpenStreetOsmTileHost, osmServer) + QStringLiteral("/Tiles/tile/%1/%2/%3.png"),
                           {z, x, y});
    case MapType::OpenStreetMapSurfer:
        return FillMarkers(http + QLatin1String(hosts::MapSurferRoadHost) + QStringLiteral("/tms_r.ashx?x=%1&y=%2&z=%3"),
                           {x, y, z});
    case MapType::OpenStreetMapSurferTerrain:
        return FillMarkers(http + QLatin1String(hosts::MapSurferTerrainHost) + QStringLiteral("/tms_t.ashx?x=%1&y=%2&z=%3"),
                           {x, y, z});
    case MapType::YahooMap:
        // Server 1 or 2. At zoom 3 yahooRow is 4 - 1 - Y: Y 0 gives 3, Y 3 gives 0 and Y 7 gives
        // -4, so rows count from the middle of the map and are negative in its lower half.
        return FillMarkers(http + host(hosts::YahooTileHost, num(ServerIndex(pos, 2) + 1))
                               + QStringLiteral("/hx/tl?v=%1&.intl=%2&x=%3&y=%4&z=%5&r=1"),
                           {VersionYahooMap, language, x, yahooRow, yahooZoom});
    case MapType::YahooSatellite:
        return FillMarkers(http + host(hosts::YahooTileHost, QStringLiteral("3"))
                               + QStringLiteral("/ae/ximg?v=%1&t=a&s=256&.intl=%2&x=%3&y=%4&z=%5&r=1"),
                           {VersionYahooSatellite, language, x, yahooRow, yahooZoom});
    case MapType::YahooLabels:
        return FillMarkers(http + host(hosts::YahooTileHost, QStringLiteral("1"))
                               + QStringLiteral("/hx/tl?v=%1&t=h&.intl=%2&x=%3&y=%4&z=%5&r=1"),
                           {VersionYahooLabels, language, x, yahooRow, yahooZoom});
    case MapType::BingMap:
        return FillMarkers(bing + QStringLiteral("/tiles/r%1.png?g=%2&mkt=%3%4"), bingValues);
    case MapType::BingSatellite:
        return FillMarkers(bing + QStringLiteral("/tiles/a%1.jpeg?g=%2&mkt=%3%4"), bingValues);
    case MapType::BingHybrid:
        return FillMarkers(bing + QStringLiteral("/tiles/h%1.jpeg?g=%2&mkt=%3%4"), bingValues);
    case MapType::ArcGIS_Map:
        // The ArcGIS tile paths take the row before the column, unlike the z, x, y order of
        // OpenStreetMap.
        return FillMarkers(arcGis + QStringLiteral("ESRI_StreetMap_World_2D/MapServer/tile/%1/%2/%3"), {z, y, x});
    case MapType::ArcGIS_Satellite:
        return FillMarkers(arcGis + QStringLiteral("ESRI_Imagery_World_2D/MapServer/tile/%1/%2/%3"), {z, y, x});
    case MapType::ArcGIS_ShadedRelief:
        return FillMarkers(arcGis + QStringLiteral("ESRI_ShadedRelief_World_2D/MapServer/tile/%1/%2/%3"), {z, y, x});
    case MapType::ArcGIS_Terrain:
        return FillMarkers(arcGis + QStringLiteral("NGS_Topo_US_2D/MapServer/tile/%1/%2/%3"), {z, y, x});
    case MapType::ArcGIS_WorldTopo:
        return FillMarkers(arcGis + QStringLiteral("World_Topo_Map/MapServer/tile/%1/%2/%3"), {z, y, x});
    case MapType::ArcGIS_MapsLT_Map:
        return FillMarkers(mapsLt + QStringLiteral("mapslt/map/_alllayers/L%1/R%2/C%3.png"), mapsLtValues);
    case MapType::ArcGIS_MapsLT_OrtoFoto:
        return FillMarkers(mapsLt + QStringLiteral("mapslt_ortofoto/map/_alllayers/L%1/R%2/C%3.jpg"), mapsLtValues);
    case MapType::ArcGIS_MapsLT_Map_Labels:
        return FillMarkers(mapsLt + QStringLiteral("mapslt_ortofoto_overlay/map/_alllayers/L%1/R%2/C%3.png"),
                           mapsLtValues);
    case MapType::PergoTurkeyMap:
        // Zoom 7, X 345, Y 1234 gives /tile/07/000/000/345/000/001/234.png. The row is used as
        // given, not flipped here.
        return FillMarkers(http + host(hosts::PergoTileHost, num(ServerIndex(pos, 4))) + QStringLiteral("/tile/%1/%2/%3.png"),
                           {QStringLiteral("%1").arg(zoom, 2, 10, QLatin1Char('0')), grouped(pos.X), grouped(pos.Y)});
    case MapType::SigPacSpainMap:
        // The service has layers for zoom levels 0 to 19 only.
        if (zoom >= static_cast<int>(SigPacLayerNames.size()))
            return {};
        // The check above keeps zoom inside the list of layer names. The row is counted from the
        // south: at zoom 3, Y 0 becomes 7 and Y 7 becomes 0.
        return FillMarkers(http + QLatin1String(hosts::SigPacTileHost) + QStringLiteral("/kmlserver/raster/%1@3785/%2.%3.%4.img"),
                           {SigPacLayerNames[zoom], z, x, num((qint64{1} << zoom) - 1 - pos.Y)});
    case MapType::YandexMapRu:
        return FillMarkers(http + host(hosts::YandexTileHost, num(ServerIndex(pos, 4) + 1))
                               + QStringLiteral("/tiles?l=map&v=%1&x=%2&y=%3&z=%4"),
                           {VersionYandexMap, x, y, z});
    case MapType::Statkart_Topo2:
        return FillMarkers(http + QLatin1String(hosts::StatkartTileHost)
                               + QStringLiteral("/gatekeeper/gk/gk.open_gmaps?layers=topo2&zoom=%1&x=%2&y=%3"),
                           {z, x, y});
    // A type without a rule gets the same empty address as a zoom out of range, so the caller
    // cannot tell the two apart.
    default:
        return {};
    }
}

}  // namespace core
