#include "project/project/CacheFolder.h"

#include "framework/util/ReplaceFile.h"
#include "project/frame/OrvaneLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QSaveFile>

bool removeFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    if (!dir.exists())
        return true;
    // System lists dangling links too, so they are removed like the others.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            removeFolder(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    return dir.rmdir(dir.absolutePath());
}

namespace {

// The translators' context of this file's texts.
class CacheFolder {
    Q_DECLARE_TR_FUNCTIONS(CacheFolder)
};

// The absolute path with every link (and every ".." after one) resolved as
// the system would, also for a path whose last parts do not exist yet; those
// are taken as written, and must hold no "..". Empty when it cannot be
// resolved.
QString resolvedPath(const QString& path)
{
    QString existing = path;
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf('/');
        if (slash <= 0 || QFileInfo(existing).isSymLink())
            return QString();
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty() || rest.split('/').contains(".."))
        return QString();
    return QDir::cleanPath(resolved + rest);
}

// Compared after resolving links, so a link inside the project that points
// elsewhere does not count as inside.
bool liesBelow(const QString& folder, const QString& parent)
{
    const QString resolvedParent = QFileInfo(parent).canonicalFilePath();
    const QString resolved = resolvedPath(folder);
    if (resolvedParent.isEmpty() || resolved.isEmpty())
        return false;
    const QString prefix = resolvedParent.endsWith('/') ? resolvedParent : resolvedParent + '/';
    return resolved.startsWith(prefix) && resolved.size() > prefix.size();
}

// Hidden, so emptying the folder keeps it, and with it the folder.
const char* const kMarker = ".orvane-cache";

bool hasMarker(const QString& folder)
{
    const QFileInfo marker(folder + '/' + kMarker);
    return marker.isFile() && !marker.isSymLink();
}

void writeMarker(const QString& folder)
{
    QSaveFile marker(folder + '/' + kMarker);
    if (marker.open(QIODevice::WriteOnly)) {
        marker.write("Mosaic cache of an Orvane project: emptied whenever the project opens.\n");
        marker.commit();
    }
}

}  // namespace

QString confinedCacheFolder(const QString& projectFolder, const QString& cacheFolder)
{
    if (cacheFolder.isEmpty())
        return cacheFolder;
    // Not cleaned: ".." after a link leads where the link points.
    const QString folder = QDir(projectFolder).absoluteFilePath(cacheFolder);
    if (!liesBelow(folder, projectFolder)) {
        orvaneLog().stream << CacheFolder::tr("Mosaic cache folder %1 is not used: it lies outside the project folder; "
                                          "the engine keeps its tiles in the temporary folder")
                                  .arg(folder)
                                  .toUtf8()
                                  .constData();
        return QString();
    }
    // The program writes into the project on its own through no link there,
    // wherever it leads.
    const std::string link =
        Tarnel::linkBelow(projectFolder.toLocal8Bit().toStdString(), folder.toLocal8Bit().toStdString());
    if (link.empty())
        return cacheFolder;
    orvaneLog().stream << CacheFolder::tr("Mosaic cache folder %1 is not used: it is reached through the link %2 "
                                      "inside the project folder; the engine keeps its tiles in the temporary folder")
                              .arg(folder, QString::fromLocal8Bit(link.c_str()))
                              .toUtf8()
                              .constData();
    return QString();
}

void resetCacheFolder(const QString& projectFolder, const QString& cacheFolder)
{
    if (cacheFolder.isEmpty())
        return;
    const QString folder = QDir::cleanPath(QDir(projectFolder).absoluteFilePath(cacheFolder));
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) {
        if (QDir().mkpath(folder))
            writeMarker(folder);
        return;
    }
    if (info.isDir() && !info.isSymLink() && liesBelow(folder, projectFolder) && hasMarker(folder)) {
        removeFolder(folder);
        return;
    }
    orvaneLog().stream << CacheFolder::tr("Mosaic cache folder %1 is used as it is and not emptied: it is no cache "
                                      "folder this program made inside the project folder")
                              .arg(folder)
                              .toUtf8()
                              .constData();
}
