/*
 * Holds the root of the caches and reads and writes the small text answers below it. Whichever of
 * Global and UseCacheRoot runs first makes the instance. SetCacheRoot changes all paths together
 * under the exclusive lock, while each read or write holds the shared lock for its whole file
 * access, so a change of root waits until they are done.
 */
#include "map/core/CacheFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

QString readAnswer(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(in.readAll());
    int end = 0;
    // "200,8 x" gives "200,8"; a file that starts with white space gives an empty text, which
    // callers take for no cached answer.
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    return text.left(end);
}

void writeAnswer(const QString& file, const QString& text)
{
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath makes missing parents too; if that fails, the answer is dropped without notice and is
    // simply not cached.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return;
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(text.toUtf8());
}

}  // namespace

CacheFolders* CacheFolders::Instance(const QString& firstRoot, bool& made)
{
    made = false;
    // Never destroyed: loader and writer threads may use it up to the exit.
    static CacheFolders* const instance = [&] {
        // Runs in one call only, even when threads race here; the others wait for it and keep made
        // false.
        made = true;
        return new CacheFolders(firstRoot);
    }();
    return instance;
}

CacheFolders* CacheFolders::Global()
{
    bool made = false;
    return Instance({}, made);
}

void CacheFolders::UseCacheRoot(const QString& root)
{
    bool made = false;
    CacheFolders* const folders = Instance(root, made);
    // When this call made the instance, its constructor has already set this root.
    if (!made)
        folders->SetCacheRoot(root);
}

CacheFolders::CacheFolders(const QString& root)
{
    // A root named before the first use is the only cache made; the home
    // folder's is the default for a program that names none.
    SetCacheRoot(root.isEmpty() ? QDir::homePath() + QStringLiteral("/mapscache/") : root);
}

void CacheFolders::SetCacheRoot(const QString& root)
{
    {
        std::unique_lock lock(lock_);
        cacheRoot_ = root;
        routeCacheFolder_ = root + QStringLiteral("RouteCache/");
        geocoderCacheFolder_ = root + QStringLiteral("GeocoderCache/");
        placemarkCacheFolder_ = root + QStringLiteral("PlacemarkCache/");
    }
    // Called once the block above has released lock_, so readers of the paths don't wait for the
    // database.
    database.SetDirectory(root);
}

QString CacheFolders::CacheRoot() const
{
    std::shared_lock lock(lock_);
    return cacheRoot_;
}

QString CacheFolders::ReadGeocoderCache(const QString& name) const
{
    std::shared_lock lock(lock_);
    return readAnswer(geocoderCacheFolder_ + name + QStringLiteral(".geo"));
}

QString CacheFolders::ReadPlacemarkCache(const QString& name) const
{
    std::shared_lock lock(lock_);
    return readAnswer(placemarkCacheFolder_ + name + QStringLiteral(".plc"));
}

void CacheFolders::WriteGeocoderCache(const QString& name, const QString& text) const
{
    std::shared_lock lock(lock_);
    writeAnswer(geocoderCacheFolder_ + name + QStringLiteral(".geo"), text);
}

void CacheFolders::WritePlacemarkCache(const QString& name, const QString& text) const
{
    std::shared_lock lock(lock_);
    writeAnswer(placemarkCacheFolder_ + name + QStringLiteral(".plc"), text);
}

}  // namespace core
