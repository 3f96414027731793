#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>

namespace core {

// What the map engine has to tell the user, as signals a window connects
// to. Made on first use and never destroyed; the signals come from loader
// threads as well as from the GUI thread, so connect with a queued
// connection.
class MapNotices : public QObject {
    Q_OBJECT
public:
    static MapNotices* Global();

    // A tile server could not be reached (no name, no route, no connection
    // or no answer in time): from now on the map shows what the caches
    // hold. Said once, until a tile comes from a server again.
    void TilesUnreachable();
    // The server at host refused a tile with this HTTP status (busy or
    // failing): said once for each server, until a tile comes from it.
    void TilesRefused(const QString& host, int status);
    // A tile came from the server at host: the next unreachable server,
    // and the next refusal of this one, are said again.
    void TilesReachable(const QString& host);
    // The tile cache file could not be read: it was renamed to aside and a
    // new one replaces it, or, when aside is empty, it could not be moved
    // and tiles are not kept on disk.
    void CacheUnreadable(const QString& file, const QString& aside);

signals:
    void OnTilesUnreachable();
    void OnTilesRefused(QString host, int status);
    void OnCacheUnreadable(QString file, QString aside);

private:
    MapNotices() = default;

    std::atomic<bool> unreachableSaid_{false};
    // The servers whose refusal was said.
    QSet<QString> refusalsSaid_;
    std::mutex refusalsMutex_;
};

}  // namespace core
