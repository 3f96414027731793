// Fetches 50 secure tiles from the loopback tile server (used as the proxy,
// so each tile host is a CONNECT tunnel with a TLS handshake) on five
// threads of ten tiles each, as the loader's fetching threads do. The
// engine keeps one connection per thread; the peer, a plain libcurl fetch
// with a new handle per tile, opens one connection per tile, as the
// hand-written client did. Goals: the engine opens at most one connection
// per thread (the server counts them), and takes at most the peer's time.

#include "bench/support/BenchGoal.h"
#include "map/core/CacheFolders.h"
#include "map/core/TileService.h"
#include "tests/support/tileserver/CoreTest.h"
#include "tests/support/tileserver/TileServer.h"

#include <curl/curl.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 5;
constexpr int kTilesPerThread = 10;
constexpr int kZoom = 10;

size_t keepBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, static_cast<int>(size * count));
    return size * count;
}

// Every fourth column comes from the same one of the provider's four hosts,
// so the tiles of one thread share a host; each round takes new rows.
core::Point tileOf(int round, int thread, int n)
{
    return core::Point(4 * n, 64 * round + thread);
}

// Runs the fetch on kThreads threads; the number of tiles that arrived.
int fetchAll(int round, const std::function<bool(const core::Point&)>& fetch)
{
    std::atomic<int> arrived{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kTilesPerThread; ++n)
                arrived += fetch(tileOf(round, t, n)) ? 1 : 0;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return arrived;
}

// One tile over a connection of its own.
bool peerFetch(const QString& url, const orvane::test::TileServer& server, const QByteArray& userAgent)
{
    CURL* curl = curl_easy_init();
    QByteArray body;
    const QByteArray address = url.toUtf8();
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(server.port());
    const QByteArray authorities = server.certificateFile().toLocal8Bit();
    curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(curl, CURLOPT_CAINFO, authorities.constData());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return code == CURLE_OK && status == 200 && !body.isEmpty();
}

}  // namespace

int main()
{
    orvane::test::coreApp();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QTemporaryDir dir;
    BenchGoals goals;
    const char* const connectionsPath = "50 secure tiles on 5 threads: connections per fetching thread";
    const char* const timePath = "50 secure tiles on 5 threads / a connection per tile";
    orvane::test::TileServer server;
    if (!server.start() || !server.enableTls()) {
        goals.broken(connectionsPath);
        goals.broken(timePath);
        return goals.exitCode();
    }
    server.trustCertificate();
    core::TileService* service = core::TileService::Global();
    service->SetProxy(server.proxy());
    service->correctVersions = false;
    service->useMemoryCache = false;
    service->accessMode = core::TileAccess::Network;
    core::CacheFolders::Global()->SetCacheRoot(dir.path() + "/");
    const core::MapType::Types type = core::MapType::GoogleMapKorea;

    std::vector<double> ratios;
    int mostConnections = 0;
    for (int run = 0; run < kBenchRuns; ++run) {
        server.clearRequests();
        auto start = std::chrono::steady_clock::now();
        const int engineArrived = fetchAll(2 * run, [&](const core::Point& p) {
            return !service->FetchTile(type, p, kZoom).isEmpty();
        });
        const double engine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The threads are new each run: their connections are too.
        mostConnections = std::max(mostConnections, server.connectionCount());

        start = std::chrono::steady_clock::now();
        const int peerArrived = fetchAll(2 * run + 1, [&](const core::Point& p) {
            return peerFetch(service->TileUrl(type, p, kZoom, service->languageCode), server, service->userAgent);
        });
        const double peer = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int total = kThreads * kTilesPerThread;
        if (engineArrived != total || peerArrived != total) {
            std::printf("tiles arrived: engine %d, peer %d of %d\n", engineArrived, peerArrived, total);
            goals.broken(connectionsPath);
            goals.broken(timePath);
            return goals.exitCode();
        }
        std::printf("run %d: engine %.3f s, a connection per tile %.3f s\n", run + 1, engine, peer);
        ratios.push_back(engine / peer);
    }
    std::printf("most connections the engine opened in a run: %d for %d threads\n", mostConnections, kThreads);
    goals.check(connectionsPath, double(mostConnections) / kThreads, 1.0);
    goals.checkRuns(timePath, ratios, 1.0);
    return goals.exitCode();
}
