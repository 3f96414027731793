// The tile fetcher in its three access modes against a loopback tile server
// used as its proxy.

#include "map/core/MapNotices.h"
#include "tests/map/MapEngineFixture.h"
#include "tests/support/PictureBytes.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

using core::MapType;
using core::TileAccess;
using orvane::test::pictureBytes;
using orvane::test::runEventsUntil;
using orvane::test::TileReply;
using orvane::test::TileServer;

namespace {

// Fixture shared by the whole suite. Its helpers go through the fixture's service and database, so
// a test can set side by side what a fetch returned, which address it used and what reached the
// database.
class TileFetch : public orvane::test::MapEngineTest {
protected:
    // The three helpers share the default zoom of 4, so the same x and y name one tile whether it
    // is fetched, addressed or looked up.
    QByteArray fetch(int x, int y, int zoom = 4) { return service->FetchTile(MapType::OpenStreetMap, {x, y}, zoom); }
    QString url(int x, int y, int zoom = 4)
    {
        return service->TileUrl(MapType::OpenStreetMap, {x, y}, zoom, service->languageCode);
    }
    // Reads the database directly, past the fetcher's memory and the network, and leaves the
    // service's counters to the fetches alone.
    QByteArray stored(int x, int y, int zoom = 4) { return database().LoadTile(MapType::OpenStreetMap, {x, y}, zoom); }

    // The writer thread stores in order: once a later tile is in the
    // database, an earlier one that is not never will be.
    void waitForWriterToPass()
    {
        // The marker tile must be fetched in a mode that both asks the server and stores, while
        // the caller may be in Network mode, which stores nothing. The caller's mode is put back
        // afterwards.
        const TileAccess mode = service->accessMode;
        service->accessMode = TileAccess::DatabaseAndNetwork;
        // Tile 90, 90 is kept for this purpose. If a test had stored it before, the wait below
        // would end at once and prove nothing about earlier tiles. The server must also still
        // answer it with a picture, so tests that end here replace replies for particular
        // addresses and not the default.
        ASSERT_FALSE(fetch(90, 90).isEmpty());
        ASSERT_TRUE(runEventsUntil([&] { return !stored(90, 90).isEmpty(); }));
        service->accessMode = mode;
    }
};

TEST_F(TileFetch, ImageFromTheServerIsKeptInMemoryAndWrittenToTheDatabase)
{
    const QByteArray bytes = fetch(3, 5);
    EXPECT_EQ(bytes, TileServer::tileBytes(url(3, 5), TileReply::Body::Png));
    ASSERT_EQ(server.requestCount(), 1);
    // The path is zoom, x, y. The host is checked as well: choosing a host for a tile has to be
    // repeatable, because tests register replies under the address from url() before they fetch.
    EXPECT_EQ(server.requests().first().url, QStringLiteral("http://b.tile.openstreetmap.org/4/3/5.png"));

    // The second fetch must come from memory, so the request count stays at 1 and tilesFromMem
    // below becomes 1.
    EXPECT_EQ(fetch(3, 5), bytes);
    EXPECT_EQ(server.requestCount(), 1);
    // The write happens behind the fetch on another thread, so the row has to be polled for
    // instead of read once.
    EXPECT_TRUE(runEventsUntil([&] { return stored(3, 5) == bytes; }));

    const core::TileStatistics s = service->CopyStatistics();
    EXPECT_EQ(s.tilesFromNet, 1);
    EXPECT_EQ(s.tilesFromMem, 1);
    EXPECT_EQ(s.tilesFromDB, 0);
    EXPECT_EQ(s.networkErrors + s.emptyTiles + s.timeOuts, 0);
}

TEST_F(TileFetch, JpegTilesAreTilesToo)
{
    server.setDefaultReply(TileReply::jpeg());
    EXPECT_EQ(fetch(1, 2), TileServer::tileBytes(url(1, 2), TileReply::Body::Jpeg));
}

// The most memory the process has held so far, in MB.
long peakMemoryMB()
{
    // Linux reports the peak resident size here in kB. A line "VmHWM:   204800 kB" leaves "
    // 204800 kB" after the first six characters; stol skips the blanks, stops at the unit and
    // gives 204800, which is 200 MB.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    // Without that line both readings in a test are -1, their difference is 0 and the memory check
    // passes without measuring.
    return -1;
}

// A tile's bytes cut to the given share.
QByteArray cut(TileReply::Body body, double share)
{
    const QByteArray whole = TileServer::tileBytes(QStringLiteral("cut"), body);
    // The product is rounded down, so a share below 1 drops at least one byte: 5000 bytes at 0.999
    // become 4995.
    return whole.left(int(whole.size() * share));
}

// A whole tile after a head of `fields` fields and, with its status line
// and the empty line that ends it, `bytes` bytes.
TileReply tileWithHead(int fields, int bytes)
{
    const QByteArray png = TileServer::tileBytes(QStringLiteral("head"), TileReply::Body::Png);
    // Content-Length is the first field and X-Last below is the last, so the loop adds fields - 2
    // between them. For 10 fields that is 1 + 8 + 1.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(png.size()) + "\r\n";
    for (int i = 2; i < fields; ++i)
        head += "X-Field-" + QByteArray::number(i) + ": a\r\n";
    // The padding makes the head come out at exactly the wanted size. With 300 bytes so far and 12
    // for the bare last field and the empty line, a head of 4000 needs 3688. The wanted size must
    // therefore be at least what is already written plus 12.
    const int padding = bytes - head.size() - int(qstrlen("X-Last: \r\n\r\n"));
    head += "X-Last: " + QByteArray(padding, 'v') + "\r\n\r\n";
    return TileReply::verbatim(head + png);
}

// One case of FailedFetch. The reply is a function, so pictures are built when the case runs and
// not while the tests are being registered. The counter is a pointer to member, which lets one
// test body check a different statistic for each case.
struct FailingReply {
    const char* name;
    std::function<TileReply()> reply;
    int core::TileStatistics::*counter;
    // The streaming cases raise this to 60000 so that a quick end must come from the fetcher's own
    // limits. The slow case lowers it to 1500 against a reply delayed by 30000.
    int timeoutMs = 5000;
};

// googletest finds this through the argument's namespace, so it has to stay beside the type. It
// makes a failing case show its name instead of a dump of the object's bytes.
void PrintTo(const FailingReply& reply, std::ostream* os)
{
    *os << reply.name;
}

// The fixture already derives from the googletest base class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in that base a second time.
class FailedFetch : public TileFetch, public ::testing::WithParamInterface<FailingReply> {};

// Whatever the server sends that is no whole tile of a sensible size is
// given up without holding much memory or waiting for the time-out, is
// never kept, and is asked for again by the next fetch.
TEST_P(FailedFetch, GivesNothingCountsTheCauseAndKeepsNothing)
{
    service->timeout = GetParam().timeoutMs;
    // Only this tile's address gets the bad reply. The marker tile that waitForWriterToPass
    // fetches later still gets the server's default.
    server.setReply(url(7, 7), GetParam().reply());
    // Read after the reply is built, because building one can itself raise the peak: the 4096 by
    // 4096 picture takes 64 MB unpacked. The peak never falls, so the later difference is growth
    // since this point.
    const long memoryBefore = peakMemoryMB();

    EXPECT_TRUE(fetch(7, 7).isEmpty());
    // This copy is taken before the second fetch, which fails in the same way and would raise the
    // counts to 2.
    core::TileStatistics s = service->CopyStatistics();
    EXPECT_EQ(s.*GetParam().counter, 1);
    // Together with the line above, a sum of 1 means that the other two causes stayed at 0, so a
    // failure is counted under one cause only.
    EXPECT_EQ(s.networkErrors + s.emptyTiles + s.timeOuts, 1);
    EXPECT_EQ(s.tilesFromNet, 0);
    EXPECT_LT(peakMemoryMB() - memoryBefore, 100);

    // Not in memory: the next fetch asks the server again.
    EXPECT_TRUE(fetch(7, 7).isEmpty());
    // Exactly 2 also shows that a single fetch does not retry by itself.
    EXPECT_EQ(server.requestCount(url(7, 7)), 2);
    // The marker fetch in waitForWriterToPass has to succeed, so it gets the usual time again and
    // not the short one of the slow case.
    service->timeout = 5000;
    waitForWriterToPass();
    EXPECT_TRUE(stored(7, 7).isEmpty());
}

// Streams that never end would pass a time-out of a minute.
INSTANTIATE_TEST_SUITE_P(
    Replies, FailedFetch,
    ::testing::Values(
        FailingReply{"NotFound", [] { return TileReply::status404(); }, &core::TileStatistics::networkErrors},
        FailingReply{"ServerError", [] { return TileReply::raw("oops", 500); }, &core::TileStatistics::networkErrors},
        FailingReply{"EmptyBody", [] { return TileReply::emptyBody(); }, &core::TileStatistics::emptyTiles},
        FailingReply{"HtmlPage", [] { return TileReply::htmlPage(); }, &core::TileStatistics::networkErrors},
        FailingReply{"NotAPicture", [] { return TileReply::raw(QByteArray(600, 'x')); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"PngCutWithItsLength", [] { return TileReply::raw(cut(TileReply::Body::Png, 0.6)); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"PngCutWithoutALength", [] { return TileReply::unframed(cut(TileReply::Body::Png, 0.6)); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"PngWithoutItsLastChunk", [] { return TileReply::raw(cut(TileReply::Body::Png, 0.999)); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"JpegCut", [] { return TileReply::raw(cut(TileReply::Body::Jpeg, 0.8)); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"PictureLargerThanATile",
                     [] {
                         // At four bytes a pixel this unpacks to 4096 * 4096 * 4 bytes, or 64 MB,
                         // while a single colour packs into a small PNG. The size of the body
                         // alone does not give it away; the picture's dimensions do.
                         QImage huge(4096, 4096, QImage::Format_RGB32);
                         huge.fill(Qt::darkGreen);
                         return TileReply::raw(pictureBytes(huge, "PNG"));
                     },
                     &core::TileStatistics::networkErrors},
        FailingReply{"SvgNamingADevice",
                     [] {
                         // The picture has a tile's size but refers to a device that can be read
                         // without end. A picture reader that followed the reference would not
                         // come back by itself.
                         return TileReply::raw("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"256\" "
                                               "height=\"256\"><image width=\"256\" height=\"256\" "
                                               "xlink:href=\"/dev/zero\"/></svg>");
                     },
                     &core::TileStatistics::networkErrors},
        FailingReply{"HostileChunkSize",
                     [] {
                         // This chunk size is 2^64 - 16, so adding 16 or more to it in 64 bits
                         // wraps round to a small number. A whole picture follows, so only the
                         // size line is wrong.
                         return TileReply::verbatim("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                    "fffffffffffffff0\r\n"
                                                    + TileServer::tileBytes("c", TileReply::Body::Png) + "\r\n0\r\n\r\n");
                     },
                     &core::TileStatistics::networkErrors},
        FailingReply{"MalformedChunkSize",
                     [] {
                         // "zz" holds no hexadecimal digit, so the chunk has no size, although the
                         // picture after it is whole.
                         return TileReply::verbatim("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                    "zz\r\n"
                                                    + TileServer::tileBytes("c", TileReply::Body::Png) + "\r\n0\r\n\r\n");
                     },
                     &core::TileStatistics::networkErrors},
        FailingReply{"ConflictingLengths",
                     [] {
                         // The two lengths differ by 10 and the body carries ten bytes after the
                         // picture, so either length could be met in full. The refusal must come
                         // from the contradiction and not from missing bytes.
                         const QByteArray png = TileServer::tileBytes("c", TileReply::Body::Png);
                         return TileReply::verbatim("HTTP/1.1 200 OK\r\nContent-Length: "
                                                    + QByteArray::number(png.size()) + "\r\nContent-Length: "
                                                    + QByteArray::number(png.size() + 10) + "\r\n\r\n" + png
                                                    + QByteArray(10, 'x'));
                     },
                     &core::TileStatistics::networkErrors},
        FailingReply{"HugeBody", [] { return TileReply::stream(TileReply::Body::HugeBody); },
                     &core::TileStatistics::networkErrors, 60000},
        FailingReply{"EndlessBody", [] { return TileReply::stream(TileReply::Body::EndlessBody); },
                     &core::TileStatistics::networkErrors, 60000},
        FailingReply{"EndlessHeaders", [] { return TileReply::stream(TileReply::Body::EndlessHeaders); },
                     &core::TileStatistics::networkErrors, 60000},
        FailingReply{"HeadOfTooManyFields", [] { return tileWithHead(core::MaxHeadFields + 1, 4000); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"HeadTooLong", [] { return tileWithHead(10, core::MaxHeadBytes + 1); },
                     &core::TileStatistics::networkErrors},
        FailingReply{"TooSlow", [] { return TileReply{200, TileReply::Body::Png, {}, 30000}; },
                     &core::TileStatistics::timeOuts, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

// One case of RefusingServer: the status and "Retry-After" value the server sends, and the pause
// expected to follow from them.
struct Refusal {
    const char* name;
    int status;
    // The "Retry-After" value sent; none when it gives a null array.
    std::function<QByteArray()> retryAfter;
    // How long the server is then left alone, at most; 0 when it is asked
    // again at once.
    long long pauseMs;
};

void PrintTo(const Refusal& refusal, std::ostream* os)
{
    *os << refusal.name;
}

// Builds the date form of "Retry-After". The C locale keeps day and month names English on every
// machine, and the time is taken in UTC because the text says GMT. A negative count gives a date
// already gone.
QByteArray secondsFromNow(int seconds)
{
    return QLocale::c()
        .toString(QDateTime::currentDateTimeUtc().addSecs(seconds), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

class RefusingServer : public TileFetch, public ::testing::WithParamInterface<Refusal> {};

// A server that will not serve (too busy, failing) is told of once however
// often it refuses, and is not asked again for as long as it asked, but
// never for longer than the back-off's ceiling of sixteen seconds.
TEST_P(RefusingServer, IsToldOnceAndLeftAloneForWhatItAskedUpToTheCeiling)
{
    const Refusal& c = GetParam();
    // Called once, so a date is fixed here and the time until the pause is read counts against it.
    // A null array leaves the header out of the reply altogether.
    const QByteArray retryAfter = c.retryAfter();
    server.setDefaultReply(TileReply::verbatim(
        "HTTP/1.1 " + QByteArray::number(c.status) + " Not Now\r\n"
        + (retryAfter.isNull() ? QByteArray() : "Retry-After: " + retryAfter + "\r\n")
        + "Content-Length: 0\r\n\r\n"));
    QList<QPair<QString, int>> told;
    // Declared after the list it fills, so it is destroyed first and the connection ends before
    // the list is gone. The notices object is global and outlives the test.
    QObject receiver;
    QObject::connect(core::MapNotices::Global(), &core::MapNotices::OnTilesRefused, &receiver,
                     [&](const QString& host, int status) { told.append({host, status}); });
    constexpr int kFetches = 25;
    for (int i = 0; i < kFetches; ++i)
        EXPECT_TRUE(fetch(7, 7).isEmpty());

    const QString host = QUrl(url(7, 7)).host();
    // One entry for 25 refused fetches, compared right after the loop, so the notice has to have
    // arrived by then.
    EXPECT_EQ(told, (QList<QPair<QString, int>>{{host, c.status}}));
    // The pause is looked up by host, so the name is taken from the tile's own address and not
    // from the proxy that answers for it.
    const long long pause = service->ServerPause(host).count();
    if (c.pauseMs == 0) {
        EXPECT_EQ(pause, 0);
        EXPECT_EQ(server.requestCount(), kFetches);
    } else {
        // Some of the pause went by while the fetches were made.
        EXPECT_LE(pause, c.pauseMs);
        // Three seconds are allowed for the fetches. A server that asked for an hour is held to
        // 16000, so what is left must lie above 13000; one that asked for five seconds must leave
        // more than 2000.
        EXPECT_GT(pause, c.pauseMs - 3000);
        EXPECT_EQ(server.requestCount(), 1);
    }
    // Fetches turned away during a pause are not network errors: 25 fetches count 1 error with a
    // pause and 25 without one.
    EXPECT_EQ(service->CopyStatistics().networkErrors, server.requestCount());
}

// The expected pause is the smaller of the time asked for and 16000. Forty nines do not fit in 64
// bits and must still count as very long, not as unreadable. A date gone by, a word or no header
// at all gives no pause.
INSTANTIATE_TEST_SUITE_P(
    Answers, RefusingServer,
    ::testing::Values(
        Refusal{"TooManyRequestsForYears", 429, [] { return QByteArray("999999999"); }, 16000},
        Refusal{"TooManyRequestsPastAnyNumber", 429, [] { return QByteArray(40, '9'); }, 16000},
        Refusal{"UnavailableForAnHour", 503, [] { return QByteArray("3600"); }, 16000},
        Refusal{"UnavailableForFiveSeconds", 503, [] { return QByteArray("5"); }, 5000},
        Refusal{"UnavailableUntilADate", 503, [] { return secondsFromNow(7); }, 7000},
        Refusal{"UnavailableUntilADateLongAfter", 503, [] { return secondsFromNow(86400); }, 16000},
        Refusal{"UnavailableUntilADateGone", 503, [] { return secondsFromNow(-60); }, 0},
        Refusal{"TooManyRequestsSoon", 429, [] { return QByteArray("soon"); }, 0},
        Refusal{"ServerErrorWithoutAPause", 500, [] { return QByteArray(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileFetch, WholeTilesOfEveryKindAreKept)
{
    const std::vector<std::pair<const char*, QByteArray>> tiles = {
        {"png", TileServer::tileBytes(QStringLiteral("p"), TileReply::Body::Png)},
        {"jpeg", TileServer::tileBytes(QStringLiteral("j"), TileReply::Body::Jpeg)},
        {"512 pixels", pictureBytes(QImage(512, 512, QImage::Format_RGB32), "PNG")},
    };
    // Each kind gets its own column and each way of sending its own row, so no fetch is answered
    // from memory by an earlier one.
    int x = 0;
    for (const auto& [name, bytes] : tiles) {
        SCOPED_TRACE(name);
        server.setReply(url(x, 1), TileReply::raw(bytes));
        // The same bytes go out once with a length and once without. Without one, the picture
        // itself has to show that it is complete.
        server.setReply(url(x, 2), TileReply::unframed(bytes));
        EXPECT_EQ(fetch(x, 1), bytes);
        EXPECT_EQ(fetch(x, 2), bytes);
        ++x;
    }
}

TEST_F(TileFetch, HeadsUpToTheirLimitsAreRead)
{
    const QByteArray png = TileServer::tileBytes(QStringLiteral("head"), TileReply::Body::Png);
    // The limits are inclusive: a head of exactly MaxHeadFields fields, or of exactly MaxHeadBytes
    // bytes, is read, while FailedFetch shows that one more is refused. Each reply here presses on
    // one limit only.
    server.setReply(url(1, 1), tileWithHead(core::MaxHeadFields, 4000));
    server.setReply(url(1, 2), tileWithHead(10, core::MaxHeadBytes));
    EXPECT_EQ(fetch(1, 1), png);
    EXPECT_EQ(fetch(1, 2), png);
}

TEST_F(TileFetch, TimeOutEndsTheWaitAtTheConfiguredTime)
{
    service->timeout = 300;
    server.setDefaultReply(TileReply{200, TileReply::Body::Png, {}, 20000});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(fetch(1, 1).isEmpty());
    const auto took = std::chrono::steady_clock::now() - start;
    // libcurl counts its time-out in whole milliseconds of its own clock, so
    // it may end a fraction of one before ours says 300.
    EXPECT_GE(took, std::chrono::milliseconds(299));
    // The upper bound leaves room for a slow machine but is half the server's delay of 20000, so a
    // fetch that waited for the reply would fail here.
    EXPECT_LT(took, std::chrono::milliseconds(10000));
}

TEST_F(TileFetch, DatabaseOnlyNeverAsksTheServer)
{
    service->accessMode = TileAccess::DatabaseOnly;
    EXPECT_TRUE(fetch(2, 2).isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
    const core::TileStatistics none = service->CopyStatistics();
    // A tile missing from the database is an ordinary answer in this mode and moves none of these
    // counters.
    EXPECT_EQ(none.networkErrors + none.emptyTiles + none.timeOuts + none.tilesFromDB + none.tilesFromMem, 0);

    const QByteArray bytes = TileServer::tileBytes(QStringLiteral("stored"), TileReply::Body::Png);
    // Stored after the miss above, so the next fetch also shows that a miss is not remembered.
    ASSERT_TRUE(database().StoreTile(bytes, MapType::OpenStreetMap, {2, 2}, 4));
    EXPECT_EQ(fetch(2, 2), bytes);
    // The first hit comes from the database and puts the tile in memory, and this one is served
    // from there, which is why both counters end at 1.
    EXPECT_EQ(fetch(2, 2), bytes);
    const core::TileStatistics s = service->CopyStatistics();
    EXPECT_EQ(s.tilesFromDB, 1);
    EXPECT_EQ(s.tilesFromMem, 1);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(TileFetch, NetworkModeSkipsTheDatabaseBothWays)
{
    // A different picture is stored under the same tile, so getting the server's picture below
    // shows that the row was not read.
    ASSERT_TRUE(database().StoreTile(TileServer::tileBytes(QStringLiteral("old"), TileReply::Body::Png),
                                     MapType::OpenStreetMap, {4, 4}, 4));
    service->accessMode = TileAccess::Network;
    EXPECT_EQ(fetch(4, 4), TileServer::tileBytes(url(4, 4), TileReply::Body::Png));
    EXPECT_FALSE(fetch(5, 5).isEmpty());
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(service->CopyStatistics().tilesFromDB, 0);

    // This switches to DatabaseAndNetwork for the marker tile only. Tile 5, 5 is checked
    // afterwards because 4, 4 already has a row from the start of the test.
    waitForWriterToPass();
    EXPECT_TRUE(stored(5, 5).isEmpty());
}

TEST_F(TileFetch, RequestsCarryUserAgentAcceptAndTheProvidersReferer)
{
    fetch(1, 1);
    ASSERT_EQ(server.requestCount(), 1);
    const orvane::test::LoggedRequest osm = server.requests().first();
    EXPECT_EQ(osm.header("User-Agent"), service->userAgent);
    EXPECT_EQ(osm.header("Accept"), "*/*");
    EXPECT_EQ(osm.header("Referer"), "http://www.openstreetmap.org/");
    // HTTP spells this header with a single r in the middle, so the dictionary spelling must not
    // be sent.
    EXPECT_FALSE(osm.hasHeader("Referrer"));

    service->FetchTile(MapType::Statkart_Topo2, {1, 1}, 3);
    EXPECT_EQ(server.requests().last().header("Referer"), "http://www.norgeskart.no/");
    service->FetchTile(MapType::ArcGIS_Map, {1, 1}, 3);
    // A provider without a referer gets no such header at all.
    EXPECT_FALSE(server.requests().last().hasHeader("Referer"));
}

TEST_F(TileFetch, SecureTilesComeThroughATunnel)
{
    ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
    server.trustCertificate();
    const QString expectedUrl = service->TileUrl(MapType::GoogleMapKorea, {1, 2}, 3, service->languageCode);
    // Another server's certificate is refused.
    service->SetCertificateAuthorities(QString());
    // With the test authority taken away the handshake fails, so the tile request is never sent.
    // The count goes by the tile's address because the CONNECT for the tunnel may already be in
    // the log.
    EXPECT_TRUE(service->FetchTile(MapType::GoogleMapKorea, {1, 2}, 3).isEmpty());
    EXPECT_EQ(server.requestCount(expectedUrl), 0);
    server.trustCertificate();
    // Drops what the refused attempt left behind, so the log below holds just the tunnel's CONNECT
    // and the tile's request.
    server.clearRequests();

    const QByteArray bytes = service->FetchTile(MapType::GoogleMapKorea, {1, 2}, 3);
    EXPECT_EQ(bytes, TileServer::tileBytes(expectedUrl, TileReply::Body::Png));
    const QList<orvane::test::LoggedRequest> log = server.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0).method, "CONNECT");
    EXPECT_EQ(log.at(1).url, expectedUrl);
    EXPECT_EQ(log.at(1).header("User-Agent"), service->userAgent);
    EXPECT_EQ(log.at(1).header("Accept"), "*/*");
    EXPECT_FALSE(log.at(1).hasHeader("Referer"));
}

// One thread's fetches share one connection, plain through the proxy or
// through a tunnel to one secure host, instead of a connection (and a TLS
// handshake) per tile.
TEST_F(TileFetch, AThreadKeepsItsConnectionFromTileToTile)
{
    for (int x = 0; x < 10; ++x)
        ASSERT_FALSE(fetch(x, 3).isEmpty());
    // Tile addresses can name different hosts, but plain requests all go to the proxy, so one
    // connection serves the ten of them.
    EXPECT_EQ(server.connectionCount(), 1);

    ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
    server.trustCertificate();
    server.clearRequests();
    // Every fourth column comes from the same one of the four hosts.
    for (int x = 0; x < 40; x += 4)
        ASSERT_FALSE(service->FetchTile(MapType::GoogleMapKorea, {x, 2}, 6).isEmpty());
    EXPECT_EQ(server.connectionCount(), 1);
    // Columns 0 to 36 in steps of four are ten tiles, and the eleventh entry is the one CONNECT. A
    // tunnel for each tile would make 20.
    EXPECT_EQ(server.requestCount(QStringLiteral("https://")), 11);
}

// One case of RedirectedFetch: where the tile's address points, whether a tile comes back, and how
// many requests that takes.
struct Redirect {
    const char* name;
    // Where the tile's address sends the fetch; "{url}" stands for that
    // address, "{https}" for it with the secure scheme.
    const char* location;
    bool arrives;
    // Requests the server sees for the tile, the redirects included.
    int requests;
};

void PrintTo(const Redirect& redirect, std::ostream* os)
{
    *os << redirect.name;
}

class RedirectedFetch : public TileFetch, public ::testing::WithParamInterface<Redirect> {};

// Tile servers send plain addresses on to secure ones or elsewhere; a fetch
// follows a few such steps, only to http or https, with its headers.
TEST_P(RedirectedFetch, FollowsAFewStepsToHttpOrHttpsOnly)
{
    ASSERT_TRUE(server.enableTls()) << "the openssl program makes the test certificate";
    server.trustCertificate();
    const QString address = url(6, 6);
    QString secure = address;
    secure.replace(QLatin1String("http://"), QLatin1String("https://"));
    // The placeholders are filled in here because the tile's address is known only once the
    // fixture's service exists.
    const QString location =
        QString::fromLatin1(GetParam().location).replace("{url}", address).replace("{https}", secure);
    server.setReply(address, TileReply::redirect(location.toLatin1()));
    server.setReply(secure, TileReply::png());
    server.setReply(QStringLiteral("/elsewhere/"), TileReply::redirect("/elsewhere/tile.png", 302));
    server.setReply(QStringLiteral("/elsewhere/tile.png"), TileReply::png());

    const QByteArray bytes = fetch(6, 6);
    EXPECT_EQ(!bytes.isEmpty(), GetParam().arrives);
    EXPECT_EQ(service->CopyStatistics().tilesFromNet, GetParam().arrives ? 1 : 0);
    // A redirect that fails counts as one error for the whole fetch, even in the loop, where
    // several steps were taken.
    EXPECT_EQ(service->CopyStatistics().networkErrors, GetParam().arrives ? 0 : 1);
    int seen = 0;
    for (const orvane::test::LoggedRequest& r : server.requests()) {
        // A step to the secure address opens a tunnel first, and its CONNECT is not a request for
        // the tile.
        if (r.method != "GET")
            continue;
        ++seen;
        EXPECT_EQ(r.header("User-Agent"), service->userAgent) << r.url.toStdString();
        // Checked at each step, so the headers must survive a change of scheme or path.
        EXPECT_EQ(r.header("Referer"), "http://www.openstreetmap.org/") << r.url.toStdString();
    }
    EXPECT_EQ(seen, GetParam().requests);
    waitForWriterToPass();
    // A tile that arrives through a redirect is stored under the tile first asked for, not under
    // the address it came from.
    EXPECT_EQ(stored(6, 6).isEmpty(), !GetParam().arrives);
}

// The counts include the first request: the other path takes the tile's address, "/elsewhere/" and
// the picture, so 3. A target with a refused scheme stops after 1, and the loop ends after the
// first request and MaxRedirects more.
INSTANTIATE_TEST_SUITE_P(
    Locations, RedirectedFetch,
    ::testing::Values(Redirect{"ToHttps", "{https}", true, 2},
                      Redirect{"ToAnotherPath", "/elsewhere/", true, 3},
                      Redirect{"ToAFile", "file:///etc/passwd", false, 1},
                      Redirect{"ToAnotherScheme", "ftp://127.0.0.1/tile.png", false, 1},
                      Redirect{"InALoop", "{url}", false, 1 + core::MaxRedirects}),
    [](const auto& info) { return std::string(info.param.name); });

// A tile server on the internet may not send the fetch on to this computer
// or its local network, however the address is written; a tile address
// that is there itself may.
TEST_F(TileFetch, RedirectsGoToThisComputerOrItsNetworkOnlyFromThere)
{
    const QString port = QString::number(server.port());
    const QStringList local = {"http://127.0.0.1:" + port + "/admin", "http://127.9.9.9/", "http://localhost:" + port + "/",
                               "http://LOCALHOST./", "http://admin.localhost/", "http://2130706433/", "http://0x7f.1/",
                               "http://0.0.0.0/", "http://10.1.2.3/", "http://172.16.0.1/", "http://172.31.255.254/",
                               "http://192.168.1.1/", "http://100.64.0.1/", "http://169.254.169.254/latest/meta-data/",
                               "http://[::1]:" + port + "/", "http://[::]/", "http://[fe80::1]/", "http://[fd00::1]/",
                               "http://[fec0::1]/", "http://[::ffff:127.0.0.1]/", "http://[::ffff:10.0.0.1]/"};
    // Two of these lie just past a local range: 172.16 to 172.31 is private but 172.32 is not, and
    // 100.64 to 100.127 is shared but 100.128 is not.
    const QStringList global = {"http://93.184.216.34/tile.png", "http://172.32.0.1/", "http://100.128.0.1/",
                                "http://[2a00:1450::1]/", "http://tiles.example.org/"};
    int x = 0;
    for (const QString& location : local + global) {
        SCOPED_TRACE(location.toStdString());
        server.setReply(url(x, 8), TileReply::redirect(location.toLatin1(), 302));
        EXPECT_EQ(!fetch(x, 8).isEmpty(), global.contains(location));
        ++x;
    }
    // Only the tile addresses and the global locations were asked for.
    EXPECT_EQ(server.requestCount(), local.size() + 2 * global.size());
    // Each local target fails its fetch once. The 21 of them cost one request each and the 5
    // global ones two, which makes the 31 requests above.
    EXPECT_EQ(service->CopyStatistics().networkErrors, local.size());

    // Without the proxy the addresses below reach the test server directly on this computer.
    service->SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const QString here = "http://127.0.0.1:" + port;
    // The target is spelled differently from the start, so the permission rests on the start being
    // local and not on the two hosts being equal.
    const QString there = "http://localhost:" + port + "/next.png";
    server.setReply(here + "/first.png", TileReply::redirect(there.toLatin1(), 302));
    const core::GetResult got = service->Get(here + "/first.png", {}, 5000);
    EXPECT_EQ(got.outcome, core::GetResult::Ok);
    EXPECT_EQ(got.body, TileServer::tileBytes(there, TileReply::Body::Png));
}

TEST_F(TileFetch, AbandonedFetchStopsAtOnceAndCountsNothing)
{
    server.setDefaultReply(TileReply{200, TileReply::Body::Png, {}, 20000});
    // Written by the giver thread and read by the fetching one, hence atomic.
    std::atomic<bool> abandon{false};
    // Given up once the server has the request.
    std::thread giver([&] {
        // Waiting for the request makes sure the fetch is already under way, so the test covers
        // stopping a running transfer and not one given up before it began.
        runEventsUntil([&] { return server.requestCount() == 1; });
        abandon = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(service->FetchTile(MapType::OpenStreetMap, {1, 1}, 4, [&] { return abandon.load(); }).isEmpty());
    // Far below the server's delay of 20000, so neither the reply nor a long wait for it can
    // explain the return.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000));
    // The thread uses local variables by reference, so it has to end before they do.
    giver.join();
    const core::TileStatistics s = service->CopyStatistics();
    // Giving up is the caller's choice, so it counts neither as a tile from the net nor under any
    // of the failure causes.
    EXPECT_EQ(s.networkErrors + s.emptyTiles + s.timeOuts + s.tilesFromNet, 0);
}

}  // namespace
