#pragma once

#include <QString>

#include <array>

namespace core {

// The version numbers, word and keys that the tile services expect in their
// URLs. The version probe rewrites the Google versions once per process;
// the URL factory reads and writes these under its probe mutex.
class ProviderStrings {
public:
    ProviderStrings();

    QString GeocoderKey;
    QString VersionGoogleMap;
    QString VersionGoogleSatellite;
    QString VersionGoogleLabels;
    QString VersionGoogleTerrain;
    QString TileWord;
    QString VersionGoogleMapChina;
    QString VersionGoogleSatelliteChina;
    QString VersionGoogleLabelsChina;
    QString VersionGoogleTerrainChina;
    QString VersionGoogleMapKorea;
    QString VersionGoogleSatelliteKorea;
    QString VersionGoogleLabelsKorea;
    QString VersionYahooMap;
    QString VersionYahooSatellite;
    QString VersionYahooLabels;
    QString VersionBingMaps;
    QString VersionYandexMap;
    QString BingToken;
};

// SigPac layer names by zoom level 0 to 19; the service has no layer above.
extern const std::array<QString, 20> SigPacLayerNames;

// Attribution lines of the providers' map data, stamped with the year the
// program started in. Nothing shows them yet.
struct ProviderAttributions {
    static const QString AttributionGoogle;
    static const QString AttributionOpenStreetMap;
    static const QString AttributionYahoo;
    static const QString AttributionMicrosoft;
    static const QString AttributionEsri;
};

}  // namespace core
