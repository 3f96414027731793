#pragma once
// Every outside host the map engine talks to, in one place: tile servers,
// the web pages sent as "Referer", the map page of the version probe and
// the geocoder. Tile hosts that are spread over several servers hold a
// "%1" for the server number or letter.

namespace core::hosts {

// Google's tile hosts are "<word><n>.<domain>".
inline constexpr char GoogleMapWord[] = "mt";
inline constexpr char GoogleSatelliteWord[] = "khm";
inline constexpr char GoogleMainDomain[] = "google.com";
inline constexpr char GoogleChinaDomain[] = "google.cn";
inline constexpr char GoogleKoreaDomain[] = "google.co.kr";
inline constexpr char GoogleKoreaMirrorDomain[] = "gmaptiles.co.kr";
// The map site: version probe page, geocoder host and "Referer".
inline constexpr char GoogleMapsHost[] = "maps.google.com";
inline constexpr char GoogleChinaMapsSite[] = "http://ditu.google.cn/";

inline constexpr char GaoDeTileHost[] = "webrd01.is.autonavi.com";
inline constexpr char GaoDeSite[] = "https://www.amap.com/";

inline constexpr char OpenStreetMapTileHost[] = "%1.tile.openstreetmap.org";
inline constexpr char OpenStreetOsmTileHost[] = "%1.tah.openstreetmap.org";
inline constexpr char OpenStreetMapSite[] = "http://www.openstreetmap.org/";

inline constexpr char MapSurferRoadHost[] = "tiles1.mapsurfer.net";
inline constexpr char MapSurferTerrainHost[] = "tiles2.mapsurfer.net";
inline constexpr char MapSurferSite[] = "http://www.mapsurfer.net/";

inline constexpr char YahooTileHost[] = "maps%1.yimg.com";
inline constexpr char YahooSite[] = "http://maps.yahoo.com/";

inline constexpr char BingTileHost[] = "ecn.t%1.tiles.virtualearth.net";
inline constexpr char BingSite[] = "http://www.bing.com/maps/";

inline constexpr char ArcGisHost[] = "server.arcgisonline.com";

inline constexpr char MapsLtTileHost[] = "www.maps.lt";
inline constexpr char MapsLtSite[] = "http://www.maps.lt/map_beta/";

inline constexpr char PergoTileHost[] = "map%1.pergo.com.tr";

inline constexpr char SigPacTileHost[] = "sigpac.mapa.es";

inline constexpr char YandexTileHost[] = "vec0%1.maps.yandex.net";
inline constexpr char YandexSite[] = "http://maps.yandex.ru/";

inline constexpr char StatkartTileHost[] = "opencache.statkart.no";
inline constexpr char StatkartSite[] = "http://www.norgeskart.no/";

}  // namespace core::hosts
