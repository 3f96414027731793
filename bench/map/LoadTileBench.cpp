// Looks tiles up in a cache of 100,000 tiles with TileDatabase::LoadTile on
// a worker thread, as the loader's pool threads do. The file is made as an
// older version made it, without an index: opening it must add one. The
// peer is a plain indexed SELECT: the same lookup through the sqlite3 C API,
// as one prepared statement on a connection kept open, on a copy of the file
// that this program indexed itself. Goal: LoadTile within 4x of the peer;
// a lookup that scans the table instead is hundreds of times slower.

#include "bench/support/BenchGoal.h"
#include "map/core/TileDatabase.h"
#include "tests/support/tileserver/CoreTest.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kTiles = 100000;
constexpr int kSide = 317;  // 317 x 317 > 100,000 positions
constexpr int kLookups = 2000;
constexpr double kGoal = 4.0;

// The tables and triggers of the tile cache, as every version writes them.
const char* const kSchema[] = {
    "CREATE TABLE Tiles (id INTEGER NOT NULL PRIMARY KEY, X INTEGER NOT NULL, Y INTEGER NOT NULL, Zoom INTEGER NOT "
    "NULL, Type INTEGER NOT NULL,Date TEXT)",
    "CREATE TABLE TilesData (id INTEGER NOT NULL PRIMARY KEY CONSTRAINT fk_Tiles_id REFERENCES Tiles(id) ON DELETE "
    "CASCADE, Tile BLOB NULL)",
    "CREATE TRIGGER fkdc_TilesData_id_Tiles_id BEFORE DELETE ON Tiles FOR EACH ROW BEGIN DELETE FROM TilesData WHERE "
    "TilesData.id = OLD.id; END",
};

const char* const kPeerSelect =
    "SELECT Tile FROM TilesData WHERE id = (SELECT id FROM Tiles WHERE X=? AND Y=? AND Zoom=15 AND Type=1)";

struct Key {
    int x;
    int y;
};

bool exec(sqlite3* db, const char* statement)
{
    return sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool fill(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toLocal8Bit().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = true;
    for (const char* statement : kSchema)
        ok = ok && exec(db, statement);
    ok = ok && exec(db, "BEGIN");
    sqlite3_stmt* tile = nullptr;
    sqlite3_stmt* data = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Tiles(X, Y, Zoom, Type, Date) VALUES (?, ?, 15, 1, 'Mon Jan 1 00:00:00 2024')",
                       -1, &tile, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TilesData(id, Tile) VALUES (last_insert_rowid(), ?)", -1, &data, nullptr);
    std::vector<char> blob(600, 'p');
    for (int i = 0; ok && i < kTiles; ++i) {
        sqlite3_bind_int(tile, 1, i % kSide);
        sqlite3_bind_int(tile, 2, i / kSide);
        ok = sqlite3_step(tile) == SQLITE_DONE;
        sqlite3_reset(tile);
        blob[0] = static_cast<char>(i);
        sqlite3_bind_blob(data, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        ok = ok && sqlite3_step(data) == SQLITE_DONE;
        sqlite3_reset(data);
    }
    sqlite3_finalize(tile);
    sqlite3_finalize(data);
    ok = ok && exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// Seconds LoadTile takes for every key, on a thread of its own.
double timeLoadTile(core::TileDatabase& database, const std::vector<Key>& keys, long long& bytes)
{
    double took = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        const auto start = std::chrono::steady_clock::now();
        for (const Key& k : keys)
            bytes += database.LoadTile(1, {k.x, k.y}, 15).size();
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }));
    worker->start();
    worker->wait();
    return took;
}

double timePeer(sqlite3_stmt* select, const std::vector<Key>& keys, long long& bytes)
{
    const auto start = std::chrono::steady_clock::now();
    for (const Key& k : keys) {
        sqlite3_bind_int(select, 1, k.x);
        sqlite3_bind_int(select, 2, k.y);
        if (sqlite3_step(select) == SQLITE_ROW)
            bytes += sqlite3_column_bytes(select, 0);
        sqlite3_reset(select);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    orvane::test::coreApp();
    BenchGoals goals;
    const char* const path = "TileDatabase::LoadTile, 100,000 tiles / indexed SELECT via sqlite3";
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const QString file = folder + core::TileDatabase::FileName;
    const QString peerFile = dir.path() + "/peer.qmdb";
    if (!fill(file) || !QFile::copy(file, peerFile)) {
        std::fprintf(stderr, "cannot build the cache in %s\n", qPrintable(folder));
        goals.broken(path);
        return goals.exitCode();
    }
    core::TileDatabase database;
    database.SetDirectory(folder);

    sqlite3* peer = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open(peerFile.toLocal8Bit().constData(), &peer) != SQLITE_OK
        || !exec(peer, "CREATE INDEX PeerIndex ON Tiles (X, Y, Zoom, Type)")
        || sqlite3_prepare_v2(peer, kPeerSelect, -1, &select, nullptr) != SQLITE_OK) {
        goals.broken(path);
        return goals.exitCode();
    }

    std::mt19937 random(7);
    std::vector<Key> keys(kLookups);
    for (Key& k : keys) {
        const int i = static_cast<int>(random() % kTiles);
        k = {i % kSide, i / kSide};
    }

    std::vector<double> ratios;
    long long ourBytes = 0;
    long long peerBytes = 0;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double ours = timeLoadTile(database, keys, ourBytes);
        const double theirs = timePeer(select, keys, peerBytes);
        std::printf("per lookup: LoadTile %.4f ms, indexed SELECT %.4f ms\n", ours / kLookups * 1e3,
                    theirs / kLookups * 1e3);
        ratios.push_back(ours / theirs);
    }
    sqlite3_finalize(select);
    sqlite3_close(peer);

    if (ourBytes != peerBytes || ourBytes == 0) {
        std::printf("LoadTile found %lld bytes, sqlite3 %lld: not the same tiles\n", ourBytes, peerBytes);
        goals.broken(path);
        return goals.exitCode();
    }
    goals.checkRuns(path, ratios, kGoal);
    return goals.exitCode();
}
