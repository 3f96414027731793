#pragma once

#include "map/core/Point.h"

#include <QByteArray>

#include <mutex>
#include <shared_mutex>
#include <QString>

namespace core {

// The tile cache on disk: one SQLite file, "TileCache.qmdb", in a folder.
// Stores and loads use a connection that the calling thread keeps open for
// itself, so the writer thread and the loader threads never share one; the
// others open one for the operation. The schema and the statements are the
// cache format other copies of the program read and write.
class TileDatabase {
public:
    // Creates the folder (one level) and a new database there when it has
    // none. Waits for stores and loads in progress.
    void SetDirectory(const QString& folder);
    QString Directory() const;

    // Inserts one tile, both rows in one transaction. False when no folder
    // is set, the database does not open or a statement fails.
    bool StoreTile(const QByteArray& image, const int& type, const Point& pos, const int& zoom);
    // The stored image, or an empty array when there is none or the
    // database cannot be read.
    QByteArray LoadTile(int type, Point pos, int zoom);
    // Deletes the tiles stored more than the given number of whole days ago.
    void PurgeOlderThan(const int& days);

    // A new database file with the schema, replacing any file at that path.
    static bool CreateDatabase(const QString& file);
    // Copies into destination (created when missing) every tile of source
    // that destination lacks.
    static bool CopyMissingTiles(const QString& source, const QString& destination);

    static const QString FileName;

private:
    QString File() const;

    QString directory_;
    mutable std::shared_mutex rwLock_;
};

}  // namespace core
