// Keyword and reverse lookups with the provider's geocoding service, with
// each good answer kept as a small file in the cache folders.

#include "map/core/CacheFolders.h"
#include "map/core/FillMarkers.h"
#include "map/core/ProviderHosts.h"
#include "map/core/UrlFactory.h"

#include <QtMath>

#include <cmath>
#include <cstring>

namespace core {

namespace {

constexpr int kGeocoderWaitFactor = 6;
constexpr double kEarthRadiusKm = 6378.137;

QString geocoderBase()
{
    return QStringLiteral("https://") + QLatin1String(hosts::GoogleMapsHost);
}

bool keepsInCacheKey(QChar c)
{
    // Has to come before the cast: narrowed to eight bits, U+0141 would turn into 'A' and pass.
    if (c.unicode() > 0x7f)
        return false;
    const char ascii = static_cast<char>(c.unicode());
    return (ascii >= 'A' && ascii <= 'Z') || (ascii >= 'a' && ascii <= 'z') || (ascii >= '0' && ascii <= '9')
           || std::strchr(",^&'@{}[]$=!-#()%.+~_", ascii) != nullptr;
}

// The part of the URL after the marker, with everything that could leave
// the cache folder or upset a file system turned into "_".
QString cacheKey(const QString& url, const QString& marker)
{
    // For "geo?q=" a URL ending in "geo?q=a/b&output=csv" gives "a_b&output=csv"; the slash must
    // go, or the key would name a subfolder.
    const int at = url.indexOf(marker);
    QString key = at < 0 ? QString() : url.mid(at + marker.size());
    for (QChar& c : key) {
        // strchr also finds the zero that ends its list, so a null character would count as kept;
        // isNull rules it out first.
        if (c.isNull() || !keepsInCacheKey(c))
            c = QLatin1Char('_');
    }
    return key;
}

}  // namespace

QString UrlFactory::GeocoderUrl(QString keywords) const
{
    // The replace works on this function's own copy. A "%2" typed among the keywords is not filled
    // with the key, since inserted values are not scanned again.
    return FillMarkers(geocoderBase() + QStringLiteral("/maps/geo?q=%1&output=csv&key=%2"),
                       {keywords.replace(QLatin1Char(' '), QLatin1Char('+')), GeocoderKey});
}

QString UrlFactory::ReverseGeocoderUrl(const internals::PointLatLng& point, const QString& language) const
{
    // Six significant digits, so 54.687156 is sent as 54.6872; points that round alike give the
    // same URL and so share one cache entry.
    return FillMarkers(geocoderBase() + QStringLiteral("/maps/geo?hl=%1&ll=%2,%3&output=csv&key=%4"),
                       {language, QString::number(point.Lat, 'g', 6), QString::number(point.Lng, 'g', 6), GeocoderKey});
}

namespace {

// status,accuracy,latitude,longitude; an empty point unless the status is
// 200 and both numbers read.
internals::PointLatLng parseAnswer(const QString& answer, int& status)
{
    const QStringList parts = answer.split(QLatin1Char(','));
    // "200,8,54.5,25.25" has the four parts needed. With any other count status is left as the
    // caller set it.
    if (parts.size() != 4)
        return {};
    // A status that is not a number reads as 0.
    status = parts.at(0).toInt();
    if (status != 200)
        return {};
    bool latOk = false;
    bool lngOk = false;
    const double lat = parts.at(2).toDouble(&latOk);
    const double lng = parts.at(3).toDouble(&lngOk);
    // The status stays 200 here although no point is returned, so callers must look at the point
    // as well.
    if (!latOk || !lngOk)
        return {};
    return {lat, lng};
}

}  // namespace

internals::PointLatLng UrlFactory::LatLngFromGeocoderUrl(const QString& url, const bool& useCache, int& status)
{
    // Stays -1 when the request fails or the answer does not have four parts, which tells these
    // cases from a status sent by the service.
    status = -1;
    const QString key = cacheKey(url, QStringLiteral("geo?q="));
    const QString cached = useCache ? CacheFolders::Global()->ReadGeocoderCache(key) : QString();
    if (!cached.isEmpty())
        return parseAnswer(cached, status);

    const GetResult got = Get(url, {}, timeout * kGeocoderWaitFactor);
    if (got.outcome != GetResult::Ok)
        return {};
    // The text ends at the first zero byte or at the body's size, whichever comes first.
    const QString answer = QString::fromLatin1(got.body.constData(), qstrnlen(got.body.constData(), got.body.size()));
    const internals::PointLatLng point = parseAnswer(answer, status);
    // Only an answer that gave a point is kept: anything else is asked
    // again next time.
    if (useCache && !point.empty)
        CacheFolders::Global()->WriteGeocoderCache(key, answer);
    return point;
}

internals::PointLatLng UrlFactory::LatLngFromKeywords(QString keywords, int& status)
{
    return LatLngFromGeocoderUrl(GeocoderUrl(std::move(keywords)), useGeocoderCache, status);
}

Placemark UrlFactory::PlacemarkFromGeocoderUrl(const QString& url, const bool& useCache)
{
    Placemark result;
    const QString key = cacheKey(url, QStringLiteral("geo?hl="));
    // Empty both when the cache is off and when it has no entry; either way the service is asked.
    QString answer = useCache ? CacheFolders::Global()->ReadPlacemarkCache(key) : QString();
    if (answer.isEmpty()) {
        const GetResult got = Get(url, {}, timeout * kGeocoderWaitFactor);
        if (got.outcome != GetResult::Ok)
            return result;
        answer = QString::fromUtf8(got.body);
        // Other answers are not stored, so the next lookup asks again.
        if (useCache && answer.startsWith(QLatin1String("200")))
            CacheFolders::Global()->WritePlacemarkCache(key, answer);
    }
    if (!answer.startsWith(QLatin1String("200")))
        return result;

    // 200,<accuracy>,"<address>"
    const int quote = answer.indexOf(QLatin1Char('"'));
    // Only the part before the quote is split, so commas in the address do no harm: 200,4,"Main
    // St, Town" gives "200", "4" and an empty part. A missing accuracy reads as 0.
    const QStringList head = answer.left(quote < 0 ? answer.size() : quote).split(QLatin1Char(','));
    result.accuracy = head.value(1).toInt();
    if (quote >= 0) {
        const int end = answer.indexOf(QLatin1Char('"'), quote + 1);
        // In that example the quotes are at 6 and 20, which makes 13 characters. Without a closing
        // quote, -1 takes all the rest.
        result.address = answer.mid(quote + 1, end < 0 ? -1 : end - quote - 1);
    }
    return result;
}

Placemark UrlFactory::PlacemarkFromLatLng(const internals::PointLatLng& point)
{
    return PlacemarkFromGeocoderUrl(ReverseGeocoderUrl(point, languageCode), usePlacemarkCache);
}

double UrlFactory::DistanceKm(const internals::PointLatLng& a, const internals::PointLatLng& b)
{
    const double latA = qDegreesToRadians(a.Lat);
    const double latB = qDegreesToRadians(b.Lat);
    // Haversine formula on a sphere: h is 0 for equal points and 1 for opposite ones.
    const double sinLat = std::sin((latB - latA) / 2);
    const double sinLng = std::sin(qDegreesToRadians(b.Lng - a.Lng) / 2);
    const double h = sinLat * sinLat + std::cos(latA) * std::cos(latB) * sinLng * sinLng;
    // From latitude 0 to 1 on one meridian the angle is 0.0174533 radians, which gives about
    // 111.32 km.
    return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)) * kEarthRadiusKm;
}

}  // namespace core
