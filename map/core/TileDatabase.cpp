#include "map/core/TileDatabase.h"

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

const QString kDriver = QStringLiteral("QSQLITE");
const QString kSharedCache = QStringLiteral("QSQLITE_ENABLE_SHARED_CACHE");

// Connections that share SQLite's page cache lock tables against each
// other and answer a conflict at once instead of waiting; such a statement
// is tried again for this long before the operation gives up.
constexpr std::chrono::milliseconds kLockedRetryTime{3000};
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
        if (sharedCache)
            db_.setConnectOptions(kSharedCache);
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

// Runs attempt until it succeeds, fails for another reason than a lock, or
// the retry time is over. attempt returns the error of its failure, or an
// invalid error on success.
template <typename Attempt>
bool retryWhileLocked(Attempt attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + kLockedRetryTime;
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

void TileDatabase::SetDirectory(const QString& folder)
{
    std::unique_lock lock(rwLock_);
    ++fileGeneration;
    directory_ = folder;
    QDir dir(folder);
    if (!dir.exists())
        dir.mkdir(QStringLiteral("."));
    if (!QFileInfo::exists(File()))
        CreateDatabase(File());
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
        QSqlQuery tile(db);
        tile.prepare(QStringLiteral("INSERT INTO Tiles(X, Y, Zoom, Type,Date) VALUES(?, ?, ?, ?,?)"));
        tile.addBindValue(pos.X);
        tile.addBindValue(pos.Y);
        tile.addBindValue(zoom);
        tile.addBindValue(type);
        tile.addBindValue(date);
        QSqlQuery data(db);
        data.prepare(QStringLiteral("INSERT INTO TilesData(id, Tile) VALUES((SELECT last_insert_rowid()), ?)"));
        data.addBindValue(image);
        QSqlError error;
        if (!tile.exec())
            error = tile.lastError();
        else if (!data.exec())
            error = data.lastError();
        else if (!db.commit())
            error = db.lastError();
        if (error.isValid())
            db.rollback();
        return error;
    };
    return withConnection(File(), false,
                          [&](QSqlDatabase& db) { return retryWhileLocked([&] { return insert(db); }); });
}

QByteArray TileDatabase::LoadTile(int type, Point pos, int zoom)
{
    std::shared_lock lock(rwLock_);
    if (directory_.isEmpty())
        return {};
    const QString select = QStringLiteral("SELECT Tile FROM TilesData WHERE id = (SELECT id FROM Tiles WHERE X=%1 AND "
                                          "Y=%2 AND Zoom=%3 AND Type=%4)")
                               .arg(pos.X)
                               .arg(pos.Y)
                               .arg(zoom)
                               .arg(type);
    return withConnection(File(), QByteArray(), [&](QSqlDatabase& db) {
        QByteArray image;
        retryWhileLocked([&]() -> QSqlError {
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
    if (QFileInfo::exists(file))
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
    return true;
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
