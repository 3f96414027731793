/*
 * Supplies the built-in strings for tile requests, the layer names by zoom level and the
 * attribution lines. The constructor only sets starting values, which other code may overwrite
 * through the public members, while the layer names and attributions are constants set up once per
 * process.
 */
#include "map/core/ProviderStrings.h"

#include <QDate>

namespace core {

// BingToken is not in the list and so starts empty.
ProviderStrings::ProviderStrings()
    : GeocoderKey(QStringLiteral(
          "ABQIAAAAorvane7Zq2mR4kV_wT9xLp0cN3sH8dJ5fG1aE6yU-iO2bK7zW4vQ9rM3tX8nC5jL0hP1gF6dS2eA7u")),
      VersionGoogleMap(QStringLiteral("m@284")),
      VersionGoogleSatellite(QStringLiteral("163")),
      VersionGoogleLabels(QStringLiteral("h@284")),
      VersionGoogleTerrain(QStringLiteral("t@132,r@284")),
      TileWord(QStringLiteral("Galileo")),
      VersionGoogleMapChina(QStringLiteral("m@132")),
      VersionGoogleSatelliteChina(QStringLiteral("s@71")),
      VersionGoogleLabelsChina(QStringLiteral("h@132")),
      VersionGoogleTerrainChina(QStringLiteral("t@125,r@132")),
      VersionGoogleMapKorea(QStringLiteral("kr1.12")),
      VersionGoogleSatelliteKorea(QStringLiteral("66")),
      VersionGoogleLabelsKorea(QStringLiteral("kr1t.12")),
      VersionYahooMap(QStringLiteral("4.3")),
      VersionYahooSatellite(QStringLiteral("1.9")),
      VersionYahooLabels(QStringLiteral("4.3")),
      VersionBingMaps(QStringLiteral("563")),
      VersionYandexMap(QStringLiteral("2.16.0"))
{
}

// The index is the zoom level: 5 gives MTNSIGPAC, 6 to 10 MTN2000, 11 to 13 MTN200, 14 and 15
// MTN25, and 16 to 19 ORTOFOTOS. operator[] does not check its index, so a caller has to keep the
// level within 0 to 19.
const std::array<QString, 20> SigPacLayerNames = {
    QStringLiteral("0"),         QStringLiteral("1"),       QStringLiteral("2"),       QStringLiteral("3"),
    QStringLiteral("4"),         QStringLiteral("MTNSIGPAC"), QStringLiteral("MTN2000"), QStringLiteral("MTN2000"),
    QStringLiteral("MTN2000"),   QStringLiteral("MTN2000"), QStringLiteral("MTN2000"), QStringLiteral("MTN200"),
    QStringLiteral("MTN200"),    QStringLiteral("MTN200"),  QStringLiteral("MTN25"),   QStringLiteral("MTN25"),
    QStringLiteral("ORTOFOTOS"), QStringLiteral("ORTOFOTOS"), QStringLiteral("ORTOFOTOS"), QStringLiteral("ORTOFOTOS")};

namespace {

// Puts the current year of the local clock in place of "%1", wherever that stands in the text.
QString stampedWithYear(const char* format)
{
    return QString::fromUtf8(format).replace(QLatin1String("%1"), QString::number(QDate::currentDate().year()));
}

}  // namespace

// These are computed during static initialization, so initializers of static objects in other
// source files must not read them: the order between files is not fixed. The year does not change
// while the process runs.
const QString ProviderAttributions::AttributionGoogle = stampedWithYear("Map data \u00a9%1 Google");
const QString ProviderAttributions::AttributionOpenStreetMap =
    stampedWithYear("\u00a9 %1 OpenStreetMap contributors, CC-BY-SA");
const QString ProviderAttributions::AttributionYahoo = stampedWithYear("\u00a9 Yahoo! Inc. %1");
const QString ProviderAttributions::AttributionMicrosoft = stampedWithYear("\u00a9 %1 Microsoft Corporation");
const QString ProviderAttributions::AttributionEsri = stampedWithYear("Copyright \u00a9 %1 Esri and its data providers");

}  // namespace core
