// The tile cache database, checked with the sqlite3 program as the
// independent reader and writer of the same file.

#include "map/core/MapNotices.h"
#include "map/core/TileDatabase.h"
#include "tests/map/ForeignLock.h"
#include "tests/support/TestEnv.h"
#include "tests/support/tileserver/CoreTest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using core::TileDatabase;
using orvane::test::runCommand;

namespace {

// Compared character by character with what sqlite_master holds, and SQLite keeps the text of a
// statement as it was written, so spacing and brackets count. The order is that of creation. The
// triggers do the work of the foreign key, which SQLite does not enforce unless a connection asks
// for it. The same statements also build the older file in the index test.
const char* const kStoredSchema[] = {
    "CREATE TABLE Tiles (id INTEGER NOT NULL PRIMARY KEY, X INTEGER NOT NULL, Y INTEGER NOT NULL, Zoom INTEGER NOT "
    "NULL, Type INTEGER NOT NULL,Date TEXT)",
    "CREATE TABLE TilesData (id INTEGER NOT NULL PRIMARY KEY CONSTRAINT fk_Tiles_id REFERENCES Tiles(id) ON DELETE "
    "CASCADE, Tile BLOB NULL)",
    "CREATE TRIGGER fki_TilesData_id_Tiles_id BEFORE INSERT ON [TilesData] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, "
    "'insert on table TilesData violates foreign key constraint fki_TilesData_id_Tiles_id') WHERE (SELECT id FROM "
    "Tiles WHERE id = NEW.id) IS NULL; END",
    "CREATE TRIGGER fku_TilesData_id_Tiles_id BEFORE UPDATE ON [TilesData] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, "
    "'update on table TilesData violates foreign key constraint fku_TilesData_id_Tiles_id') WHERE (SELECT id FROM "
    "Tiles WHERE id = NEW.id) IS NULL; END",
    "CREATE TRIGGER fkdc_TilesData_id_Tiles_id BEFORE DELETE ON Tiles FOR EACH ROW BEGIN DELETE FROM TilesData WHERE "
    "TilesData.id = OLD.id; END",
};
// Kept apart from the schema because older files lack it; in a new file it is created last.
const char* const kStoredIndex = "CREATE INDEX TilesByPosition ON Tiles (X, Y, Zoom, Type)";

// The Qt warnings of the test process, in order.
QStringList& warnings()
{
    static QStringList lines;
    return lines;
}

void keepWarnings()
{
    // Qt takes a plain function pointer here, so the lambda captures nothing and reaches the list
    // through warnings(). While it is installed, messages of other kinds are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings() << text;
    });
}

class TileDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orvane::test::coreApp();
        // Without the program the tests fail rather than being skipped.
        ASSERT_TRUE(orvane::test::haveProgram("sqlite3")) << "sqlite3 is the oracle of these tests";
        // A folder of each case's own, also when the cases share a process.
        folder = QString::fromStdString(orvane::test::tempDir()) + "/tiles-"
                 + QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/";
    }

    // Built from folder on each call, so a test that changes folder moves file() and sql() along
    // with it.
    std::string file() const { return (folder + TileDatabase::FileName).toStdString(); }
    // Runs SQL on the database file with the sqlite3 program.
    orvane::test::CommandResult sql(const std::string& statements, const std::string& path = {}) const
    {
        // The shell sees the SQL inside double quotes and the path inside single ones: statements
        // must hold no double quote, dollar sign or backtick, and the path no single quote. Error
        // text is joined to the output so that tests can search it.
        return runCommand("sqlite3 -batch '" + (path.empty() ? file() : path) + "' \"" + statements + "\" 2>&1");
    }
    // Different seeds give different bytes: image(1) ends in twenty ones and image(11) in forty.
    static QByteArray image(int seed) { return QByteArray("\x89PNG tile ") + QByteArray::number(seed).repeated(20); }
    // The SQL of one tile written by another program: its Tiles row, and its
    // image row holding the SQL value `tile`.
    static std::string tileRows(int x, int y, int zoom, int type, const std::string& tile,
                                const std::string& date = "x")
    {
        // Both inserts must run in one sqlite3 call, since last_insert_rowid() belongs to the
        // connection, and the Tiles row must come first or the trigger refuses the image. `tile`
        // is pasted in as it stands, so a text value brings its own quotes.
        return "INSERT INTO Tiles(X, Y, Zoom, Type, Date) VALUES (" + std::to_string(x) + ", " + std::to_string(y)
               + ", " + std::to_string(zoom) + ", " + std::to_string(type) + ", '" + date
               + "'); INSERT INTO TilesData(id, Tile) VALUES (last_insert_rowid(), " + tile + ");";
    }
    static std::string blob(const QByteArray& bytes) { return "X'" + bytes.toHex().toStdString() + "'"; }

    QString folder;
};

TEST_F(TileDatabaseTest, SettingAFolderCreatesTheSchemaOnceAndKeepsItAfterwards)
{
    TileDatabase db;
    db.SetDirectory(folder);
    ASSERT_TRUE(QFile::exists(QString::fromStdString(file())));
    // An INTEGER PRIMARY KEY gets no automatic index, so the list holds just the statements
    // compared below.
    const auto schema = sql("SELECT sql FROM sqlite_master ORDER BY rowid;");
    ASSERT_EQ(schema.exitCode, 0) << schema.output;
    std::string expected;
    for (const char* statement : kStoredSchema)
        expected += std::string(statement) + "\n";
    EXPECT_EQ(schema.output, expected + kStoredIndex + "\n");

    ASSERT_TRUE(db.StoreTile(image(1), 32, {1, 2}, 3));
    // Setting the same folder again must neither recreate the tables nor lose the tile.
    db.SetDirectory(folder);
    EXPECT_EQ(db.LoadTile(32, {1, 2}, 3), image(1));
}

TEST_F(TileDatabaseTest, TilesTravelBetweenProcessesBothWays)
{
    TileDatabase db;
    db.SetDirectory(folder);
    // The stored text has whole seconds only. A tile stored at 12:00:05.7 reads back as 12:00:05,
    // which would seem earlier than the start without this second of slack.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(db.StoreTile(image(7), 1003, {-4, 17}, 11));
    const auto row = sql("SELECT X, Y, Zoom, Type, hex(Tile), Date FROM Tiles JOIN TilesData USING (id);");
    ASSERT_EQ(row.exitCode, 0) << row.output;
    const QStringList fields = QString::fromStdString(row.output).trimmed().split('|');
    ASSERT_EQ(fields.size(), 6) << row.output;
    EXPECT_EQ(fields.mid(0, 4), QStringList({"-4", "17", "11", "1003"}));
    EXPECT_EQ(QByteArray::fromHex(fields.at(4).toLatin1()), image(7));
    const QDateTime stored = QDateTime::fromString(fields.at(5), Qt::TextDate);
    EXPECT_TRUE(stored.isValid()) << fields.at(5).toStdString();
    EXPECT_GE(stored, before);

    // Written while db is in use, so the lookup has to see rows that another process has added
    // since the folder was set.
    const auto inserted = sql(tileRows(5, 6, 7, 32, blob(image(9))));
    ASSERT_EQ(inserted.exitCode, 0) << inserted.output;
    EXPECT_EQ(db.LoadTile(32, {5, 6}, 7), image(9));
    // A different zoom or type alone is enough for a miss.
    EXPECT_TRUE(db.LoadTile(32, {5, 6}, 8).isEmpty());
    EXPECT_TRUE(db.LoadTile(4, {5, 6}, 7).isEmpty());
}

TEST_F(TileDatabaseTest, OlderFilesGetTheIndexAndLookupsUseIt)
{
    // A file of an older version: the schema alone, and a tile in it.
    QDir().mkpath(folder);
    std::string schema;
    for (const char* statement : kStoredSchema)
        schema += std::string(statement) + ";";
    // sqlite3 creates the file but not its folder, hence the mkpath above. The index is left out
    // on purpose.
    ASSERT_EQ(sql(schema + tileRows(1, 2, 3, 32, blob(image(4)))).exitCode, 0);

    TileDatabase db;
    db.SetDirectory(folder);
    EXPECT_EQ(sql("SELECT sql FROM sqlite_master WHERE type = 'index';").output, std::string(kStoredIndex) + "\n");
    EXPECT_EQ(db.LoadTile(32, {1, 2}, 3), image(4));
    // The index holds the four columns and, as any SQLite index on such a table, the row id. The
    // lookup is therefore answered without reading Tiles, and the newest id is found without a
    // sort.
    const std::string plan =
        sql("EXPLAIN QUERY PLAN SELECT id FROM Tiles WHERE X=1 AND Y=2 AND Zoom=3 AND Type=32 ORDER BY id DESC LIMIT 1;")
            .output;
    EXPECT_NE(plan.find("USING COVERING INDEX TilesByPosition"), std::string::npos) << plan;
}

TEST_F(TileDatabaseTest, ANewCopyOfATileReplacesTheOldAndTheNewestCopyIsServed)
{
    TileDatabase db;
    db.SetDirectory(folder);
    ASSERT_TRUE(db.StoreTile(image(1), 32, {1, 2}, 3));
    ASSERT_TRUE(db.StoreTile(image(2), 32, {1, 2}, 3));
    // One row in each table: the replaced tile's image has to go as well, not just its Tiles row.
    EXPECT_EQ(sql("SELECT count(*) FROM Tiles; SELECT count(*) FROM TilesData;").output, "1\n1\n");
    EXPECT_EQ(db.LoadTile(32, {1, 2}, 3), image(2));

    // Two copies kept by an older version.
    ASSERT_EQ(sql(tileRows(1, 2, 3, 32, blob(image(3)))).exitCode, 0);
    // The row just inserted has the higher id, so image(3) wins over image(2).
    EXPECT_EQ(db.LoadTile(32, {1, 2}, 3), image(3));
}

TEST_F(TileDatabaseTest, RowsThatCannotBeTilesAreNotServed)
{
    TileDatabase db;
    db.SetDirectory(folder);
    // A text, a blob of 5 MiB, a NULL and an integer. Each gets its own X, so no row can stand in
    // for another.
    const std::vector<std::pair<int, std::string>> rows = {
        {1, "'a text, not a picture'"}, {2, "zeroblob(5 * 1024 * 1024)"}, {3, "NULL"}, {4, "42"}};
    for (const auto& [x, value] : rows) {
        ASSERT_EQ(sql(tileRows(x, 0, 5, 32, value)).exitCode, 0);
        EXPECT_TRUE(db.LoadTile(32, {x, 0}, 5).isEmpty()) << value;
    }
}

// A cache file that cannot be used would keep nothing, silently, run after
// run: it is moved aside, with a warning and a notice for the window, and a
// new one made.
TEST_F(TileDatabaseTest, AnUnreadableCacheIsSetAsideAndANewOneMade)
{
    keepWarnings();
    QStringList notices;
    QObject receiver;
    // The receiver is declared after notices and so destroyed before it, which ends the connection
    // while the list still exists. No events are processed before the check below, so the notice
    // has to arrive within SetDirectory.
    QObject::connect(core::MapNotices::Global(), &core::MapNotices::OnCacheUnreadable, &receiver,
                     [&](const QString& file, const QString& aside) { notices << file << aside; });
    const QString root = folder;
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> cases = {
        {"empty file", [](const QString& f) { orvane::test::writeFile(f.toStdString(), ""); }},
        {"no database", [](const QString& f) { orvane::test::writeFile(f.toStdString(), std::string(4096, 'x')); }},
        {"dangling link",
         [](const QString& f) { ASSERT_TRUE(QFile::link(QFileInfo(f).path() + "/gone/target.qmdb", f)); }},
    };
    int n = 0;
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        folder = root + QString::number(++n) + "/";
        QDir().mkpath(folder);
        const QString cache = QString::fromStdString(file());
        make(cache);
        // Taken before SetDirectory, because afterwards this path names the new file. The kind and
        // size are what identify the file that was moved aside.
        const bool wasLink = QFileInfo(cache).isSymLink();
        const qint64 size = QFileInfo(cache).size();
        // Clears what the previous case left, so that the counts below belong to this one.
        warnings().clear();
        notices.clear();

        TileDatabase db;
        db.SetDirectory(folder);
        EXPECT_EQ(notices, QStringList({cache, cache + ".broken"}));
        const QFileInfo made(cache);
        EXPECT_FALSE(made.isSymLink());
        // The new database must not be created through the link at the link's target.
        EXPECT_FALSE(QFileInfo::exists(folder + "gone/target.qmdb"));
        EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE name IN ('Tiles', 'TilesData');").output, "2\n");
        const QFileInfo aside(cache + ".broken");
        // exists() follows links and is false for a dangling one, so the link itself has to be
        // asked for too.
        EXPECT_TRUE(aside.exists() || aside.isSymLink());
        EXPECT_EQ(aside.isSymLink(), wasLink);
        EXPECT_EQ(aside.size(), size);
        // Exactly one warning, and asserted because first() needs a list that is not empty.
        ASSERT_EQ(warnings().size(), 1);
        EXPECT_TRUE(warnings().first().contains(cache)) << warnings().first().toStdString();
        EXPECT_TRUE(db.StoreTile(image(1), 32, {1, 2}, 3));
        EXPECT_EQ(db.LoadTile(32, {1, 2}, 3), image(1));
    }
    // Passing null puts Qt's own handler back for the tests that follow in this process.
    qInstallMessageHandler(nullptr);
}

// Another program holding the file locked costs a miss, not a wait of
// seconds per tile.
TEST_F(TileDatabaseTest, ALockedCacheAnswersWithoutStalling)
{
    TileDatabase db;
    db.SetDirectory(folder);
    ASSERT_TRUE(db.StoreTile(image(1), 32, {1, 2}, 3));
    {
        // The lock lasts until the end of this block.
        orvane::test::ForeignLock lock(QString::fromStdString(file()));
        ASSERT_TRUE(lock.held());
        // Repeated because the wait must stay short for each call, not just the first. The four
        // seconds cover one load and one store together.
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(db.LoadTile(32, {1, 2}, 3).isEmpty());
            EXPECT_FALSE(db.StoreTile(image(2), 32, {5, 6}, 3));
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
        }
    }
    // The same object recovers once the lock is gone, without its folder being set again.
    EXPECT_EQ(db.LoadTile(32, {1, 2}, 3), image(1));
    EXPECT_TRUE(db.StoreTile(image(2), 32, {5, 6}, 3));
}

TEST_F(TileDatabaseTest, TriggersTieTheImageRowToItsTileRow)
{
    TileDatabase db;
    db.SetDirectory(folder);
    ASSERT_TRUE(db.StoreTile(image(1), 1, {0, 0}, 1));
    ASSERT_TRUE(db.StoreTile(image(2), 1, {1, 0}, 1));

    // The delete comes from the sqlite3 program, which shows that the rule lives in the file and
    // holds for other programs too. Of the two images, the one at X = 1 remains.
    EXPECT_EQ(sql("DELETE FROM Tiles WHERE X = 0; SELECT count(*) FROM TilesData;").output, "1\n");
    // No Tiles row has the id 999, so the insert trigger refuses this image.
    const auto refused = sql("INSERT INTO TilesData(id, Tile) VALUES (999, X'00');");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("insert on table TilesData violates foreign key constraint fki_TilesData_id_Tiles_id"),
              std::string::npos)
        << refused.output;
}

TEST_F(TileDatabaseTest, WithoutAFolderNothingIsStoredOrFound)
{
    TileDatabase db;
    EXPECT_FALSE(db.StoreTile(image(1), 1, {0, 0}, 1));
    EXPECT_TRUE(db.LoadTile(1, {0, 0}, 1).isEmpty());
    // The failed calls above must not keep the object from working once it has a folder.
    db.SetDirectory(folder);
    EXPECT_TRUE(db.StoreTile(image(1), 1, {0, 0}, 1));
}

TEST_F(TileDatabaseTest, AFailedStoreReportsFailureAndLeavesNoHalfTile)
{
    TileDatabase db;
    db.SetDirectory(folder);
    // Makes the image insert fail. The Tiles row for it must then be undone as well, which the
    // count of 0 below checks.
    ASSERT_EQ(sql("CREATE TRIGGER full BEFORE INSERT ON TilesData BEGIN SELECT RAISE(ABORT, 'disk full'); END;").exitCode,
              0);
    EXPECT_FALSE(db.StoreTile(image(1), 1, {0, 0}, 1));
    EXPECT_EQ(sql("SELECT count(*) FROM Tiles;").output, "0\n");

    // A file that is no tile cache.
    const QString other = QString::fromStdString(orvane::test::tempDir()) + "/other/";
    // Makes a folder under the database's own name, which cannot be opened as a file.
    QDir().mkpath(other + TileDatabase::FileName);
    TileDatabase broken;
    broken.SetDirectory(other);
    EXPECT_FALSE(broken.StoreTile(image(1), 1, {0, 0}, 1));
    EXPECT_TRUE(broken.LoadTile(1, {0, 0}, 1).isEmpty());
}

TEST_F(TileDatabaseTest, PurgeRemovesTilesOlderThanTheGivenDays)
{
    TileDatabase db;
    db.SetDirectory(folder);
    ASSERT_TRUE(db.StoreTile(image(1), 1, {0, 0}, 1));
    // The same text format as the cache writes, since the purge has to read these dates.
    const std::string threeDaysAgo = QDateTime::currentDateTime().addDays(-3).toString(Qt::TextDate).toStdString();
    const std::string lastYear = QDateTime::currentDateTime().addDays(-400).toString(Qt::TextDate).toStdString();
    for (const auto& [x, date] : {std::pair{1, threeDaysAgo}, std::pair{2, lastYear}}) {
        ASSERT_EQ(sql(tileRows(x, 0, 1, 1, "X'01'", date)).exitCode, 0);
    }

    // The 400 day old tile goes; the one from three days ago and the one just stored stay.
    db.PurgeOlderThan(5);
    EXPECT_EQ(sql("SELECT X FROM Tiles ORDER BY X;").output, "0\n1\n");
    // Zero days removes the three day old tile but keeps the one stored moments ago.
    db.PurgeOlderThan(0);
    EXPECT_EQ(sql("SELECT X FROM Tiles ORDER BY X;").output, "0\n");
    EXPECT_EQ(sql("SELECT count(*) FROM TilesData;").output, "1\n");
}

TEST_F(TileDatabaseTest, CopyAddsOnlyTheMissingTiles)
{
    TileDatabase db;
    db.SetDirectory(folder);
    for (int x = 0; x < 3; ++x)
        ASSERT_TRUE(db.StoreTile(image(x), 1, {x, 0}, 2));
    // Any character may stand in a path, a quote included.
    const QString destination = QString::fromStdString(orvane::test::tempDir()) + "/ex\"port/copy.qmdb";

    ASSERT_TRUE(TileDatabase::CopyMissingTiles(QString::fromStdString(file()), destination));
    const std::string query = "SELECT X, hex(Tile) FROM Tiles JOIN TilesData USING (id) ORDER BY X;";
    const auto copied = sql(query, destination.toStdString());
    // The hex column makes this compare the image bytes, not just the positions.
    EXPECT_EQ(copied.output, sql(query).output);

    ASSERT_TRUE(db.StoreTile(image(5), 1, {5, 0}, 2));
    ASSERT_TRUE(TileDatabase::CopyMissingTiles(QString::fromStdString(file()), destination));
    // The second copy adds the one new tile and the third adds nothing, so the count is 3 + 1 = 4.
    ASSERT_TRUE(TileDatabase::CopyMissingTiles(QString::fromStdString(file()), destination));
    EXPECT_EQ(sql("SELECT count(*) FROM Tiles;", destination.toStdString()).output, "4\n");
    EXPECT_EQ(sql("SELECT count(*) FROM TilesData;", destination.toStdString()).output, "4\n");
}

// One writer and five readers on their own connections, as the writer
// thread and the loader threads use the cache: every store succeeds and a
// reader sees a tile whole or not at all.
TEST_F(TileDatabaseTest, OneWriterAndFiveReaders)
{
    TileDatabase db;
    db.SetDirectory(folder);
    constexpr int kTiles = 60;
    std::atomic<bool> writing{true};
    // Counted rather than asserted: a failed assertion would leave the test while threads still
    // run, and destroying a thread that has not been joined ends the process.
    std::atomic<int> wrongReads{0};
    std::atomic<int> failedStores{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 5; ++r) {
        // r is captured by value because the loop changes it; the counters and db are shared by
        // reference.
        readers.emplace_back([&, r] {
            int i = r;
            while (writing) {
                // 37 and 60 share no factor, so a reader passes through all 60 positions before
                // repeating: reader 0 visits 0, 37, 14, 51 and so on.
                const int x = (i * 37) % kTiles;
                const QByteArray got = db.LoadTile(1, {x, 0}, 9);
                // An empty answer is allowed, as the tile may not be stored yet. Anything else
                // must be the complete image for that x.
                if (!got.isEmpty() && got != image(x))
                    ++wrongReads;
                ++i;
            }
        });
    }
    for (int x = 0; x < kTiles; ++x) {
        if (!db.StoreTile(image(x), 1, {x, 0}, 9))
            ++failedStores;
    }
    // Must come before the joins, since the readers loop until it is false.
    writing = false;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(failedStores, 0);
    EXPECT_EQ(wrongReads, 0);
    // With the writer done, a miss is no longer excused: each tile has to be there.
    for (int x = 0; x < kTiles; ++x)
        ASSERT_EQ(db.LoadTile(1, {x, 0}, 9), image(x)) << x;
}

}  // namespace
