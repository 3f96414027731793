/*
 * Compares paths as text, so the folder must be spelled the same way in both.
 */
#include "project/files/FramePaths.h"

QByteArray storedImagePath(const std::string& imagePath, const QString& projectFolder)
{
    const QString path = QString::fromLocal8Bit(imagePath.c_str());
    // The closing slash keeps /data/job from matching /data/job2/a.jpg.
    const QString prefix = projectFolder.endsWith('/') ? projectFolder : projectFolder + '/';
    if (path.startsWith(prefix))
        return ("./" + path.mid(prefix.size())).toUtf8();
    return path.toUtf8();
}
