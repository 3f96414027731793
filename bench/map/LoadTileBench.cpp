// Looks tiles up in a cache of 100,000 tiles with TileDatabase::LoadTile on
// a worker thread, as the loader's pool threads do, and, in the same run on
// the same file, with the same SELECT through the sqlite3 C API on a
// connection kept open. Goal: LoadTile within 2x.

#include "bench/support/BenchGoal.h"
#include "map/core/TileDatabase.h"
#include "tests/support/tileserver/CoreTest.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kTiles = 100000;
constexpr int kSide = 317;  // 317 x 317 > 100,000 positions
constexpr int kLookups = 40;
constexpr int kRounds = 5;
constexpr double kGoal = 2.0;

struct Key {
    int x;
    int y;
};

bool fill(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toLocal8Bit().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* tile = nullptr;
    sqlite3_stmt* data = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Tiles(X, Y, Zoom, Type, Date) VALUES (?, ?, 15, 1, 'Mon Jan 1 00:00:00 2024')",
                       -1, &tile, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TilesData(id, Tile) VALUES (last_insert_rowid(), ?)", -1, &data, nullptr);
    std::vector<char> blob(600, 'p');
    for (int i = 0; i < kTiles; ++i) {
        sqlite3_bind_int(tile, 1, i % kSide);
        sqlite3_bind_int(tile, 2, i / kSide);
        sqlite3_step(tile);
        sqlite3_reset(tile);
        blob[0] = static_cast<char>(i);
        sqlite3_bind_blob(data, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        sqlite3_step(data);
        sqlite3_reset(data);
    }
    sqlite3_finalize(tile);
    sqlite3_finalize(data);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main()
{
    orvane::test::coreApp();
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QString file = folder + core::TileDatabase::FileName;
    if (!core::TileDatabase::CreateDatabase(file) || !fill(file)) {
        std::fprintf(stderr, "cannot build the cache in %s\n", qPrintable(folder));
        return 2;
    }
    core::TileDatabase database;
    database.SetDirectory(folder);

    std::mt19937 random(7);
    std::vector<Key> keys(kLookups);
    for (Key& k : keys) {
        const int i = static_cast<int>(random() % kTiles);
        k = {i % kSide, i / kSide};
    }

    sqlite3* peer = nullptr;
    sqlite3_open_v2(file.toLocal8Bit().constData(), &peer, SQLITE_OPEN_READONLY, nullptr);
    long long ourBytes = 0;
    long long peerBytes = 0;
    double ours = 1e300;
    double theirs = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        double took = 0;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            const auto start = std::chrono::steady_clock::now();
            for (const Key& k : keys)
                ourBytes += database.LoadTile(1, {k.x, k.y}, 15).size();
            took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }));
        worker->start();
        worker->wait();
        ours = std::min(ours, took);

        auto start = std::chrono::steady_clock::now();        for (const Key& k : keys) {
            const QByteArray select = QStringLiteral("SELECT Tile FROM TilesData WHERE id = (SELECT id FROM Tiles WHERE "
                                                     "X=%1 AND Y=%2 AND Zoom=%3 AND Type=%4)")
                                          .arg(k.x)
                                          .arg(k.y)
                                          .arg(15)
                                          .arg(1)
                                          .toUtf8();
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(peer, select.constData(), -1, &statement, nullptr);
            if (sqlite3_step(statement) == SQLITE_ROW)
                peerBytes += sqlite3_column_bytes(statement, 0);
            sqlite3_finalize(statement);
        }
        theirs = std::min(theirs, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    sqlite3_close(peer);

    const char* const path = "TileDatabase::LoadTile / the same SELECT via the sqlite3 C API";
    BenchGoals goals;
    if (ourBytes != peerBytes || ourBytes == 0) {
        std::printf("LoadTile found %lld bytes, sqlite3 %lld: not the same tiles\n", ourBytes, peerBytes);
        goals.broken(path);
        return goals.exitCode();
    }
    std::printf("TileDatabase::LoadTile on %d tiles vs the same SELECT via the sqlite3 C API\n", kTiles);
    std::printf("per lookup: LoadTile %.3f ms, sqlite3 %.3f ms\n", ours / kLookups * 1e3, theirs / kLookups * 1e3);
    goals.check(path, ours / theirs, kGoal);
    return goals.exitCode();
}
