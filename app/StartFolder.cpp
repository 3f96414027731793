/*
 * Falls through three choices for a starting path, the last being the home folder, and makes a
 * configured projects folder absolute.
 */
#include "app/StartFolder.h"

#include "framework/config/Config.h"

#include <QDir>
#include <QFileInfo>

QString openDialogStart(const QString& lastOpenFile)
{
    if (!lastOpenFile.isEmpty())
        return lastOpenFile;
    const std::string projects = Tarnel::Config::Instance().GetString("MainWindow.CreateFolder", "");
    if (projects.empty())
        return QDir::homePath();
    return QFileInfo(QString::fromLocal8Bit(projects.c_str())).absoluteFilePath();
}
