#pragma once

#include "map/core/HttpGet.h"
#include "map/core/MapType.h"
#include "map/core/Placemark.h"
#include "map/core/Point.h"
#include "map/core/ProviderStrings.h"
#include "map/internals/PointLatLng.h"

#include <QByteArray>

#include <mutex>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <random>

namespace core {

// Builds the addresses of outside requests and carries what every request
// sends: the user agent, the proxy, the time-out and the language code.
// Loader threads build URLs at the same time; the Google version strings,
// which the version probe rewrites once, are only touched under probeMutex.
class UrlFactory : public QObject, public ProviderStrings {
    Q_OBJECT
public:
    UrlFactory();
    ~UrlFactory() override;

    // The address of one tile image; empty for a type without a rule
    // (hybrids included) and for a zoom level no tile service has. A
    // version probe it runs gives up once abandoned turns true.
    QString TileUrl(const MapType::Types& type, const Point& pos, const int& zoom, const QString& language,
                    const std::function<bool()>& abandoned = {});

    // (X + 2Y) mod n, never negative.
    static int ServerIndex(const Point& pos, const int& n);
    // The "&s=" marker of five-digit rows and the prefix of TileWord, of
    // (3X + Y) mod 8 letters, that end the Google-family URLs.
    void ServerSuffixes(const Point& pos, QString& sMarker, QString& wordPrefix) const;
    static QString QuadKey(const int& x, const int& y, const int& zoom);

    // Once per process: reads the current Google tile versions from the
    // provider's map page. Later calls only take and release the mutex.
    void TryCorrectGoogleVersions();
    int RandomBetween(int a, int b);
    void SetVersionsCorrected(bool corrected);
    bool VersionsCorrected();

    // Geocoding with the provider's service; the application does not use it.
    QString GeocoderUrl(QString keywords) const;
    QString ReverseGeocoderUrl(const internals::PointLatLng& point, const QString& language) const;
    // An empty point when the lookup fails, whatever the status.
    internals::PointLatLng LatLngFromGeocoderUrl(const QString& url, const bool& useCache, int& status);
    internals::PointLatLng LatLngFromKeywords(QString keywords, int& status);
    Placemark PlacemarkFromGeocoderUrl(const QString& url, const bool& useCache);
    Placemark PlacemarkFromLatLng(const internals::PointLatLng& point);
    static double DistanceKm(const internals::PointLatLng& a, const internals::PointLatLng& b);

    // Every network access manager of the map engine uses this proxy; the
    // tests point it at a loopback tile server.
    void SetProxy(const QNetworkProxy& proxy);
    QNetworkProxy Proxy() const;
    // A PEM file of the certificates that https servers must show, in place
    // of the system's; empty (as at start) for the system's.
    void SetCertificateAuthorities(const QString& pemFile);

    // One GET on the calling thread with this factory's user agent, proxy
    // and certificates.
    GetResult Get(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs,
                  qint64 maxBodyBytes = DefaultMaxReplyBytes, const std::function<bool()>& abandoned = {}) const;

    QByteArray userAgent;
    // Milliseconds one request may take; the geocoder waits six times as
    // long.
    std::atomic<int> timeout{5000};
    std::atomic<bool> correctVersions{true};
    std::atomic<bool> useGeocoderCache{true};
    std::atomic<bool> usePlacemarkCache{true};
    // Set once by the tile service before any tile is fetched.
    QString languageCode;

private:
    QString GoogleUrl(const MapType::Types& type, const Point& pos, const int& zoom, const QString& language,
                      const std::function<bool()>& abandoned);
    void CorrectVersionsLocked(const std::function<bool()>& abandoned = {});

    bool versionsCorrected_ = false;
    std::mutex probeMutex_;
    mutable std::mutex proxyMutex_;
    QNetworkProxy proxy_{QNetworkProxy::NoProxy};
    QByteArray certificateAuthorities_;
    std::minstd_rand random_{1};
};

}  // namespace core
