// The version probe reads the provider's current tile versions from its map
// page, once per process, served here by the loopback tile server over a
// TLS tunnel.

#include "map/core/UrlFactory.h"
#include "tests/support/tileserver/CoreTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using core::MapType;
using orvane::test::TileReply;
using orvane::test::TileServer;

namespace {

// The page names a different number for each layer, so a mix-up between them shows in the URLs.
// The second address is in capitals, so the search must ignore case, and terrain has a pair of
// versions that must stay together.
const QByteArray kPage = "<html><script>var tiles = [\"https://mt0.google.com/vt/lyrs=m@312&hl=en\","
                         "\"HTTPS://MT0.GOOGLE.COM/vt/lyrs=h@313\",\"https://khm1.google.com/kh/v=701&x=1\","
                         "\"https://mt0.google.com/vt/lyrs=t@132,r@287\"];</script></html>";

// Each test gets a fresh server and factory, so one test's probe cannot satisfy the next.
class VersionProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        orvane::test::coreApp();
        // A failed ASSERT here ends the set-up and keeps the test body from running without a
        // working server.
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
        server.setReply("https://maps.google.com/", TileReply::raw(kPage));
        // The proxy leads requests for the real host name to the local server, and the factory
        // must accept the certificate made above for the TLS exchange to succeed.
        factory.SetProxy(server.proxy());
        factory.SetCertificateAuthorities(server.certificateFile());
    }
    QString url(MapType::Types type) { return factory.TileUrl(type, {1, 2}, 3, "pt-PT"); }
    // Counts only the GETs of the page itself; the server's own count also includes the request
    // that opens the tunnel.
    int pageRequests() const
    {
        int count = 0;
        for (const orvane::test::LoggedRequest& r : server.requests())
            count += r.method == "GET" && r.url == "https://maps.google.com/";
        return count;
    }

    // Members are destroyed in reverse order, so the factory goes before the server it talks to.
    TileServer server;
    core::UrlFactory factory;
};

TEST_F(VersionProbe, TheFirstProbedUrlReadsTheVersionsForAllGoogleTypes)
{
    // Only the version comes from the page: its own link says hl=en, yet the URL keeps the
    // language asked for.
    EXPECT_TRUE(url(MapType::GoogleMap).contains("/vt/lyrs=m@312&hl=pt-PT&"));
    ASSERT_EQ(pageRequests(), 1);
    EXPECT_EQ(server.requests().last().header("User-Agent"), factory.userAgent);

    EXPECT_TRUE(url(MapType::GoogleMapChina).contains("lyrs=m@312&"));
    EXPECT_TRUE(url(MapType::GoogleLabels).contains("lyrs=h@313&"));
    EXPECT_TRUE(url(MapType::GoogleLabelsChina).contains("lyrs=h@313&"));
    EXPECT_TRUE(url(MapType::GoogleSatellite).contains("/kh/v=701&"));
    EXPECT_TRUE(url(MapType::GoogleSatelliteKorea).contains("/kh/v=701&"));
    // This type writes the satellite number in another form, s@701, though the page gives it only
    // as /kh/v=701.
    EXPECT_TRUE(url(MapType::GoogleSatelliteChina).contains("lyrs=s@701&"));
    EXPECT_TRUE(url(MapType::GoogleTerrain).contains("v=t@132,r@287&"));
    EXPECT_TRUE(url(MapType::GoogleTerrainChina).contains("lyrs=t@132,r@287&"));
    // The probe does not touch the versions it does not read.
    EXPECT_TRUE(url(MapType::GoogleMapKorea).contains("v=kr1.12&"));
    // Ten URLs have been built by now, all served by the one request.
    EXPECT_EQ(pageRequests(), 1);
}

TEST_F(VersionProbe, ThreadsBuildingUrlsMeanwhileWaitForIt)
{
    // The delayed reply keeps the probe open while the other threads arrive. A thread that did not
    // wait would build its URL with the old version.
    server.setReply("https://maps.google.com/", TileReply{200, TileReply::Body::Bytes, kPage, 300});
    // The vector has its full size before any thread starts, so each thread writes its own element
    // without a lock and nothing is reallocated. The index is captured by value because the loop
    // goes on changing it.
    std::vector<QString> urls(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < urls.size(); ++i)
        threads.emplace_back([&, i] { urls[i] = url(i % 2 ? MapType::GoogleMap : MapType::GoogleLabels); });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < urls.size(); ++i)
        EXPECT_TRUE(urls[i].contains(i % 2 ? "m@312" : "h@313")) << urls[i].toStdString();
    EXPECT_EQ(pageRequests(), 1);
}

TEST_F(VersionProbe, ASilentServerLeavesTheVersionsAndIsNotAskedAgain)
{
    // The time-out is far shorter than the page's delay, so the probe must fail, and the built-in
    // version 284 stays in the URL.
    factory.timeout = 1000;
    server.setReply("https://maps.google.com/", TileReply{200, TileReply::Body::Bytes, kPage, 30000});
    EXPECT_TRUE(url(MapType::GoogleMap).contains("lyrs=m@284&"));
    // True here means that the attempt is over, not that versions were found, which is why the
    // next URL does not probe again.
    EXPECT_TRUE(factory.VersionsCorrected());
    EXPECT_TRUE(url(MapType::GoogleLabels).contains("lyrs=h@284&"));
    // One tunnel and at most one page request: on a loaded machine the
    // time-out may come before the request reaches the server.
    EXPECT_LE(server.requestCount("https://maps.google.com/"), 2);
    EXPECT_LE(pageRequests(), 1);
}

// A probe given up, as by a view that stops, ends at once however long the
// page takes, leaves the versions and is not made again.
TEST_F(VersionProbe, AnAbandonedProbeEndsAtOnce)
{
    // Time-out and page delay are both four times the 30000 allowed below, so only the abandonment
    // can end the probe in time.
    factory.timeout = 120000;
    server.setReply("https://maps.google.com/", TileReply{200, TileReply::Body::Bytes, kPage, 120000});
    std::atomic<bool> abandoned{false};
    std::atomic<bool> done{false};
    // Needs no lock: the prober writes it, and this thread reads it only after the join.
    QString built;
    std::thread prober([&] {
        built = factory.TileUrl(MapType::GoogleMap, {1, 2}, 3, "pt-PT", [&] { return abandoned.load(); });
        done = true;
    });
    // Waits until the page request is logged, so that the probe is given up in mid-flight and not
    // before it starts.
    const bool asked = orvane::test::runEventsUntil([&] { return pageRequests() == 1; });
    abandoned = true;
    // Far less than the page's delay and the time-out.
    EXPECT_TRUE(orvane::test::runEventsUntil([&] { return done.load(); }, 30000));
    // The join comes before any ASSERT, since an early return would destroy a joinable thread and
    // terminate the program.
    prober.join();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(built.contains("lyrs=m@284&")) << built.toStdString();
    EXPECT_TRUE(factory.VersionsCorrected());
    EXPECT_TRUE(url(MapType::GoogleLabels).contains("lyrs=h@284&"));
    EXPECT_EQ(pageRequests(), 1);
}

TEST_F(VersionProbe, OnlyProbedTypesProbeAndOnlyWhenAllowed)
{
    // None of these starts a probe, not even the Chinese satellite map, which does use the
    // satellite version once another type has had it read.
    url(MapType::GoogleMapKorea);
    url(MapType::GoogleSatelliteChina);
    url(MapType::OpenStreetMap);
    // Counts every request, so not even a tunnel may have been opened.
    EXPECT_EQ(server.requestCount(), 0);

    factory.correctVersions = false;
    EXPECT_TRUE(url(MapType::GoogleMap).contains("lyrs=m@284&"));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(VersionProbe, APageWithoutVersionsChangesNothing)
{
    // The page arrives but holds no versions: the built-in ones stay, and the second type does not
    // ask again.
    server.setReply("https://maps.google.com/", TileReply::htmlPage());
    EXPECT_TRUE(url(MapType::GoogleMap).contains("lyrs=m@284&"));
    EXPECT_TRUE(url(MapType::GoogleSatellite).contains("v=163&"));
    EXPECT_EQ(pageRequests(), 1);
}

}  // namespace
