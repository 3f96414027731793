/*
 * Holds what outside requests carry, sends them through Get, and replaces stored Google tile
 * versions with those found on the provider's map page. The probe runs on whichever thread first
 * needs it and is not repeated unless versionsCorrected_ is reset. probeMutex_ guards the Google
 * versions and that flag, proxyMutex_ the proxy and the certificates. The probe calls Get while it
 * holds probeMutex_, so code that holds proxyMutex_ must not ask for probeMutex_, or the two could
 * deadlock.
 */
#include "map/core/UrlFactory.h"

#include "map/core/FillMarkers.h"
#include "map/core/ProviderHosts.h"

#include <QDate>
#include <QDebug>
#include <QRegularExpression>

namespace core {

UrlFactory::UrlFactory()
{
    // Drawn last marker first; the third draw only keeps the sequence.
    const int year = QDate::currentDate().year();
    const int firefoxPatch = RandomBetween(1, 10);
    const int firefoxMajor = RandomBetween(3, 14);
    const int geckoDay = RandomBetween(10, 30);
    // The upper bound is exclusive, so this gives 11 whatever the engine returns; the draw still
    // advances the engine and so shapes the year and revision after it.
    const int geckoMonth = RandomBetween(11, 12);
    const int geckoYear = RandomBetween(year - 4, year);
    const int revision = RandomBetween(3, 14);
    userAgent = FillMarkers(QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:%1.0) Gecko/%2%3%4 Firefox/%5.0.%6"),
                            {QString::number(revision), QString::number(geckoYear), QString::number(geckoMonth),
                             QString::number(geckoDay), QString::number(firefoxMajor), QString::number(firefoxPatch)})
                    .toLatin1();
}

UrlFactory::~UrlFactory() = default;

// A number from a to b - 1, or a itself, without a draw, when b is not above a. random_ starts
// from the fixed seed 1, so the constructor's first draw is 48271 and the Firefox patch 1 + 48271
// % 9 = 5.
int UrlFactory::RandomBetween(int a, int b)
{
    if (b <= a)
        return a;
    return a + static_cast<int>(random_() % static_cast<unsigned>(b - a));
}

void UrlFactory::SetVersionsCorrected(bool corrected)
{
    std::unique_lock lock(probeMutex_);
    versionsCorrected_ = corrected;
}

bool UrlFactory::VersionsCorrected()
{
    std::unique_lock lock(probeMutex_);
    return versionsCorrected_;
}

void UrlFactory::SetProxy(const QNetworkProxy& proxy)
{
    std::unique_lock lock(proxyMutex_);
    proxy_ = proxy;
}

QNetworkProxy UrlFactory::Proxy() const
{
    std::unique_lock lock(proxyMutex_);
    return proxy_;
}

void UrlFactory::SetCertificateAuthorities(const QString& pemFile)
{
    std::unique_lock lock(proxyMutex_);
    certificateAuthorities_ = pemFile.toLocal8Bit();
}

GetResult UrlFactory::Get(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers, int timeoutMs,
                          qint64 maxBodyBytes, const std::function<bool()>& abandoned) const
{
    HttpGetRequest request;
    request.url = url.toUtf8();
    request.userAgent = userAgent;
    request.headers = headers;
    {
        // Copied under the lock, which ends before the exchange, so a slow server does not block
        // SetProxy; a new proxy applies from the next request on.
        std::unique_lock lock(proxyMutex_);
        request.proxy = proxy_;
        request.certificateAuthorities = certificateAuthorities_;
    }
    request.timeoutMs = timeoutMs;
    request.maxBodyBytes = maxBodyBytes;
    request.abandoned = abandoned;
    return HttpGet(request);
}

void UrlFactory::TryCorrectGoogleVersions()
{
    std::unique_lock lock(probeMutex_);
    CorrectVersionsLocked();
}

// Runs with probeMutex held for the whole exchange, so a thread that builds
// a Google URL meanwhile waits and then reads the probed versions. A probe
// given up (the view that wanted the tile stopped) is not made again: the
// versions stay as they are, as after a silent server.
void UrlFactory::CorrectVersionsLocked(const std::function<bool()>& abandoned)
{
    // When correctVersions is off the flag stays unset, so the probe can still run once it is
    // turned on.
    if (!correctVersions || versionsCorrected_)
        return;
    // Set before the request so that a failed exchange counts too; otherwise each later probing
    // URL could wait for the time-out again.
    versionsCorrected_ = true;

    const GetResult got =
        Get(QStringLiteral("https://") + QLatin1String(hosts::GoogleMapsHost), {}, timeout, DefaultMaxReplyBytes, abandoned);
    if (got.outcome != GetResult::Ok)
        return;
    const QString page = QString::fromLatin1(got.body.constData(), qstrnlen(got.body.constData(), got.body.size()));

    const QString mapHost0 = QLatin1String(hosts::GoogleMapWord) + QLatin1Char('0') + QLatin1Char('.')
                             + QLatin1String(hosts::GoogleMainDomain);
    const QString prefix = QStringLiteral("\"*https://") + mapHost0;
    const auto search = [&page](const QString& pattern) {
        return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(page);
    };

    QRegularExpressionMatch m = search(prefix + QStringLiteral("/vt/lyrs=m@(\\d*)"));
    // Each pattern stands alone: a miss keeps that group's old versions and the search goes on
    // with the next.
    if (m.hasMatch()) {
        VersionGoogleMap = QStringLiteral("m@") + m.captured(1);
        VersionGoogleMapChina = VersionGoogleMap;
    }
    m = search(prefix + QStringLiteral("/vt/lyrs=h@(\\d*)"));
    if (m.hasMatch()) {
        VersionGoogleLabels = QStringLiteral("h@") + m.captured(1);
        VersionGoogleLabelsChina = VersionGoogleLabels;
    }
    m = search(QStringLiteral("\"*https://") + QLatin1String(hosts::GoogleSatelliteWord) + QStringLiteral("\\D?\\d.")
               + QLatin1String(hosts::GoogleMainDomain) + QStringLiteral("/kh/v=(\\d*)"));
    if (m.hasMatch()) {
        VersionGoogleSatellite = m.captured(1);
        VersionGoogleSatelliteKorea = m.captured(1);
        // The China path passes its version as lyrs= and needs the s@ in front; the other two pass
        // it as v= and take the bare digits.
        VersionGoogleSatelliteChina = QStringLiteral("s@") + m.captured(1);
        qDebug() << "TryCorrectGoogleVersions, VersionGoogleSatellite: " << m.captured(1);
    }
    m = search(prefix + QStringLiteral("/vt/lyrs=t@(\\d*),r@(\\d*)"));
    if (m.hasMatch()) {
        VersionGoogleTerrain = QStringLiteral("t@") + m.captured(1) + QStringLiteral(",r@") + m.captured(2);
        VersionGoogleTerrainChina = VersionGoogleTerrain;
    }
}

}  // namespace core
