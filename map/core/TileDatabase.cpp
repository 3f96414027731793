#include "map/core/TileDatabase.h"

#include "map/core/MapNotices.h"
#include "map/core/TileImage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadStorage>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>

namespace core {

const QString TileDatabase::FileName = QStringLiteral("TileCache.qmdb");

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS Tiles (id INTEGER NOT NULL PRIMARY KEY, X INTEGER NOT NULL, Y INTEGER NOT NULL, "
    "Zoom INTEGER NOT NULL, Type INTEGER NOT NULL,Date TEXT)",
    "CREATE TABLE IF NOT EXISTS TilesData (id INTEGER NOT NULL PRIMARY KEY CONSTRAINT fk_Tiles_id REFERENCES "
    "Tiles(id) ON DELETE CASCADE, Tile BLOB NULL)",
    "CREATE TRIGGER fki_TilesData_id_Tiles_id BEFORE INSERT ON [TilesData] FOR EACH ROW BEGIN SELECT "
    "RAISE(ROLLBACK, 'insert on table TilesData violates foreign key constraint fki_TilesData_id_Tiles_id') WHERE "
    "(SELECT id FROM Tiles WHERE id = NEW.id) IS NULL; END",
    "CREATE TRIGGER fku_TilesData_id_Tiles_id BEFORE UPDATE ON [TilesData] FOR EACH ROW BEGIN SELECT "
    "RAISE(ROLLBACK, 'update on table TilesData violates foreign key constraint fku_TilesData_id_Tiles_id') WHERE "
    "(SELECT id FROM Tiles WHERE id = NEW.id) IS NULL; END",
    "CREATE TRIGGER fkdc_TilesData_id_Tiles_id BEFORE DELETE ON Tiles FOR EACH ROW BEGIN DELETE FROM TilesData "
    "WHERE TilesData.id = OLD.id; END",
};

// Lookups by position stay fast however many tiles the cache holds; added
// to older files when they are opened, which keep working without it.
const char* const kIndex = "CREATE INDEX IF NOT EXISTS TilesByPosition ON Tiles (X, Y, Zoom, Type)";

const QString kDriver = QStringLiteral("QSQLITE");
// Another program may hold the file locked: a statement waits for it only
// briefly (SQLite's own wait), so a locked cache costs a miss, not a stall.
const QString kBusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=50");
const QString kSharedCache = QStringLiteral("QSQLITE_ENABLE_SHARED_CACHE;") + kBusyTimeout;

// Connections that share SQLite's page cache lock tables against each
// other and answer a conflict at once instead of waiting; such a statement
// is tried again for this long before the operation gives up. A load that
// gives up is a miss; a store that gives up loses the tile for the cache.
constexpr std::chrono::milliseconds kLoadRetryTime{250};
constexpr std::chrono::milliseconds kStoreRetryTime{1000};
constexpr unsigned long kLockedRetryPauseUs = 500;

std::atomic<qint64> connectionCounter{0};

// Creation and copying use fixed connection names; one at a time.
std::mutex fixedNameMutex;

QString nextConnectionName()
{
    return QString::number(++connectionCounter);
}

// A named connection for the life of one operation. Queries must be gone
// before it is, so declare them after it.
class Connection {
public:
    Connection(const QString& name, const QString& file, bool sharedCache) : name_(name)
    {
        db_ = QSqlDatabase::addDatabase(kDriver, name_);
        db_.setDatabaseName(file);
        db_.setConnectOptions(sharedCache ? kSharedCache : kBusyTimeout);
        open_ = db_.open();
    }
    ~Connection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return open_; }
    QSqlDatabase& db() { return db_; }

private:
    QString name_;
    QSqlDatabase db_;
    bool open_ = false;
};

// Bumped whenever a folder is set or a database file made, so that the
// threads' kept connections open the file anew.
std::atomic<quint64> fileGeneration{0};

// Worker threads keep one connection open to the file they used last, so
// its page cache and parsed schema serve the next store or load; no
// connection is ever used by two threads. Qt's thread storage drops it
// when the thread ends, before a join of the thread returns. The thread of
// the application object, whose storage goes only at exit, opens one per
// operation instead.
class ThreadConnection {
public:
    ThreadConnection() = default;
    ThreadConnection(const ThreadConnection&) = delete;
    ThreadConnection& operator=(const ThreadConnection&) = delete;
    ~ThreadConnection() { close(); }

    // Null when the file does not open.
    QSqlDatabase* get(const QString& file)
    {
        const quint64 generation = fileGeneration;
        if (!name_.isEmpty() && file == file_ && generation == generation_)
            return &db_;
        close();
        name_ = nextConnectionName();
        db_ = QSqlDatabase::addDatabase(kDriver, name_);
        db_.setDatabaseName(file);
        db_.setConnectOptions(kSharedCache);
        if (!db_.open()) {
            close();
            return nullptr;
        }
        // Readers take no table locks, so they never hold up the writer;
        // what they may see of an unfinished store is a tile row without
        // its image, which is a miss.
        QSqlQuery(db_).exec(QStringLiteral("PRAGMA read_uncommitted = 1"));
        file_ = file;
        generation_ = generation;
        return &db_;
    }

    void close()
    {
        if (name_.isEmpty())
            return;
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
    }

private:
    QString name_;
    QString file_;
    quint64 generation_ = 0;
    QSqlDatabase db_;
};

QThreadStorage<ThreadConnection*> threadConnections;

// Runs work with an open connection to file, or returns fallback when the
// file does not open.
template <typename Work, typename Result>
Result withConnection(const QString& file, Result fallback, Work work)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        if (!threadConnections.hasLocalData())
            threadConnections.setLocalData(new ThreadConnection);
        QSqlDatabase* db = threadConnections.localData()->get(file);
        return db ? work(*db) : fallback;
    }
    Connection connection(nextConnectionName(), file, true);
    if (!connection.isOpen())
        return fallback;
    QSqlQuery(connection.db()).exec(QStringLiteral("PRAGMA read_uncommitted = 1"));
    return work(connection.db());
}

bool isLocked(const QSqlError& error)
{
    // SQLITE_BUSY and SQLITE_LOCKED.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

bool isDamaged(const QSqlError& error)
{
    // SQLITE_CORRUPT and SQLITE_NOTADB.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

// Something has the name: a file, or a link, even one that leads nowhere.
bool nameTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Runs attempt until it succeeds, fails for another reason than a lock, or
// the retry time is over. attempt returns the error of its failure, or an
// invalid error on success.
template <typename Attempt>
bool retryWhileLocked(std::chrono::milliseconds retryTime, Attempt attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + retryTime;
    for (;;) {
        const QSqlError error = attempt();
        if (!error.isValid())
            return true;
        if (!isLocked(error) || std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::usleep(kLockedRetryPauseUs);
    }
}

}  // namespace

QString TileDatabase::File() const
{
    return directory_ + FileName;
}

namespace {

enum class Soundness { Sound, Broken, Unknown };

// Whether the file is a tile cache: it opens as SQLite and has the tables.
// A file another program holds locked cannot be told; it is left alone.
Soundness checkCache(const QString& file)
{
    const QFileInfo info(file);
    if (info.isSymLink() && !info.exists())
        return Soundness::Broken;
    if (!info.isFile())
        return Soundness::Unknown;
    if (info.size() == 0)
        return Soundness::Broken;
    std::unique_lock names(fixedNameMutex);
    Connection connection(QStringLiteral("CheckConn"), file, false);
    if (!connection.isOpen())
        return Soundness::Unknown;
    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('Tiles', "
                                   "'TilesData')")))
        return isDamaged(query.lastError()) ? Soundness::Broken : Soundness::Unknown;
    if (!query.next() || query.value(0).toInt() != 2)
        return Soundness::Broken;
    query.finish();
    // Without the index the file still works; a locked file gets it later.
    query.exec(QLatin1String(kIndex));
    return Soundness::Sound;
}

// Renames a broken cache out of the way: "TileCache.qmdb.broken", then
// ".broken-2" and so on, never over an earlier one.
QString setAside(const QString& file)
{
    QString aside = file + QStringLiteral(".broken");
    for (int n = 2; nameTaken(aside); ++n)
        aside = file + QStringLiteral(".broken-%1").arg(n);
    return QFile::rename(file, aside) ? aside : QString();
}

}  // namespace

void TileDatabase::SetDirectory(const QString& folder)
{
    std::unique_lock lock(rwLock_);
    ++fileGeneration;
    directory_ = folder;
    QDir dir(folder);
    if (!dir.exists())
        dir.mkdir(QStringLiteral("."));
    const QString file = File();
    if (!nameTaken(file)) {
        CreateDatabase(file);
        return;
    }
    if (checkCache(file) != Soundness::Broken)
        return;
    // A cache that cannot be used would silently keep nothing, run after
    // run.
    const QString aside = setAside(file);
    if (aside.isEmpty()) {
        qWarning("The tile cache %s cannot be read and cannot be moved aside; map tiles are not kept on disk.",
                 qUtf8Printable(file));
        MapNotices::Global()->CacheUnreadable(file, aside);
        return;
    }
    CreateDatabase(file);
    qWarning("The tile cache %s could not be read; it was moved to %s and a new one was made.", qUtf8Printable(file),
             qUtf8Printable(aside));
    MapNotices::Global()->CacheUnreadable(file, aside);
}

QString TileDatabase::Directory() const
{
    std::shared_lock lock(rwLock_);
    return directory_;
}

bool TileDatabase::StoreTile(const QByteArray& image, const int& type, const Point& pos, const int& zoom)
{
    std::shared_lock lock(rwLock_);
    if (directory_.isEmpty())
        return false;
    const QString date = QDateTime::currentDateTime().toString(Qt::TextDate);
    const auto insert = [&](QSqlDatabase& db) -> QSqlError {
        if (!db.transaction())
            return db.lastError();
        // The statements that name the tile take X, Y, zoom and type first.
        const auto forTile = [&](QSqlQuery& query, const QString& statement) {
            query.prepare(statement);
            query.addBindValue(pos.X);
            query.addBindValue(pos.Y);
            query.addBindValue(zoom);
            query.addBindValue(type);
        };
        // One copy per tile: a new one replaces the old (its image row goes
        // with it by the trigger).
        QSqlQuery old(db);
        forTile(old, QStringLiteral("DELETE FROM Tiles WHERE X = ? AND Y = ? AND Zoom = ? AND Type = ?"));
        QSqlQuery tile(db);
        forTile(tile, QStringLiteral("INSERT INTO Tiles(X, Y, Zoom, Type,Date) VALUES(?, ?, ?, ?,?)"));
        tile.addBindValue(date);
        QSqlQuery data(db);
        data.prepare(QStringLiteral("INSERT INTO TilesData(id, Tile) VALUES((SELECT last_insert_rowid()), ?)"));
        data.addBindValue(image);
        QSqlError error;
        if (!old.exec())
            error = old.lastError();
        else if (!tile.exec())
            error = tile.lastError();
        else if (!data.exec())
            error = data.lastError();
        else if (!db.commit())
            error = db.lastError();
        if (error.isValid())
            db.rollback();
        return error;
    };
    return withConnection(File(), false, [&](QSqlDatabase& db) {
        return retryWhileLocked(kStoreRetryTime, [&] { return insert(db); });
    });
}

QByteArray TileDatabase::LoadTile(int type, Point pos, int zoom)
{
    std::shared_lock lock(rwLock_);
    if (directory_.isEmpty())
        return {};
    // Only an image row that can be a tile is read at all: a row of another
    // type or a huge blob is no tile. Of several copies an older version
    // may have kept, the newest counts.
    const QString select = QStringLiteral("SELECT Tile FROM TilesData WHERE id = (SELECT id FROM Tiles WHERE X=%1 AND "
                                          "Y=%2 AND Zoom=%3 AND Type=%4 ORDER BY id DESC LIMIT 1) AND typeof(Tile) = "
                                          "'blob' AND length(Tile) <= %5")
                               .arg(pos.X)
                               .arg(pos.Y)
                               .arg(zoom)
                               .arg(type)
                               .arg(MaxTileBytes);
    return withConnection(File(), QByteArray(), [&](QSqlDatabase& db) {
        QByteArray image;
        retryWhileLocked(kLoadRetryTime, [&]() -> QSqlError {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(select))
                return query.lastError();
            if (query.next())
                image = query.value(0).toByteArray();
            return query.lastError();
        });
        return image;
    });
}

void TileDatabase::PurgeOlderThan(const int& days)
{
    const QString file = Directory().isEmpty() ? QString() : Directory() + FileName;
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    Connection connection(nextConnectionName(), file, true);
    if (!connection.isOpen())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QVector<qint64> old;
    {
        QSqlQuery rows(connection.db());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT id, X, Y, Zoom, Type, Date FROM Tiles")))
            return;
        while (rows.next()) {
            const QDateTime stored = QDateTime::fromString(rows.value(5).toString(), Qt::TextDate);
            if (stored.isValid() && stored.daysTo(now) > days)
                old.append(rows.value(0).toLongLong());
        }
    }
    QSqlQuery remove(connection.db());
    for (qint64 id : old)
        remove.exec(QStringLiteral("DELETE FROM Tiles WHERE id = %1;").arg(id));
}

bool TileDatabase::CreateDatabase(const QString& file)
{
    // A link is removed, not followed, whether or not it leads anywhere.
    if (nameTaken(file))
        QFile::remove(file);
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return false;

    ++fileGeneration;
    std::unique_lock names(fixedNameMutex);
    Connection connection(QStringLiteral("CreateConn"), file, false);
    if (!connection.isOpen())
        return false;
    QSqlQuery query(connection.db());
    for (const char* statement : kSchema) {
        if (!query.exec(QLatin1String(statement)))
            return false;
    }
    return query.exec(QLatin1String(kIndex));
}

bool TileDatabase::CopyMissingTiles(const QString& source, const QString& destination)
{
    if (!QFileInfo::exists(destination) && !CreateDatabase(destination))
        return false;

    std::unique_lock names(fixedNameMutex);
    Connection from(QStringLiteral("ca"), source, false);
    Connection to(QStringLiteral("cb"), destination, false);
    if (!from.isOpen() || !to.isOpen())
        return false;

    // Bound, not quoted into the text: a path may hold any character.
    QSqlQuery attach(to.db());
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS Source"));
    attach.addBindValue(source);
    if (!attach.exec())
        return false;

    QVector<qint64> missing;
    {
        QSqlQuery rows(from.db());
        rows.setForwardOnly(true);
        if (!rows.exec(QStringLiteral("SELECT id, X, Y, Zoom, Type, Date FROM Tiles")))
            return false;
        QSqlQuery present(to.db());
        while (rows.next()) {
            present.exec(QStringLiteral("SELECT id FROM Tiles WHERE X=%1 AND Y=%2 AND Zoom=%3 AND Type=%4;")
                             .arg(rows.value(1).toLongLong())
                             .arg(rows.value(2).toLongLong())
                             .arg(rows.value(3).toLongLong())
                             .arg(rows.value(4).toLongLong()));
            if (!present.next())
                missing.append(rows.value(0).toLongLong());
            present.finish();
        }
    }

    // Each tile's two rows go in together, so a failure leaves no image-less
    // Tiles row behind.
    to.db().transaction();
    QSqlQuery copy(to.db());
    for (qint64 id : missing) {
        if (!copy.exec(QStringLiteral("INSERT INTO Tiles(X, Y, Zoom, Type, Date) SELECT X, Y, Zoom, Type, Date FROM "
                                      "Source.Tiles WHERE id=%1")
                           .arg(id))
            || !copy.exec(QStringLiteral("INSERT INTO TilesData(id, Tile) Values((SELECT last_insert_rowid()), (SELECT "
                                         "Tile FROM Source.TilesData WHERE id=%1))")
                              .arg(id))) {
            to.db().rollback();
            return false;
        }
    }
    copy.finish();
    return to.db().commit();
}

}  // namespace core
