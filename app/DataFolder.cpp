/*
 * Finds files from the program's own folder and picks the file to open from the command line. The
 * data folder search also loads the configuration it finds, so settings from it can be read only
 * after findDataFolder has run.
 */
#include "app/DataFolder.h"

#include "framework/config/Config.h"
#include "framework/config/ProgramPath.h"

#include <QFileInfo>

namespace {

// The real program's folder (absolute); empty when the system does not
// tell.
QString absoluteProgramFolder()
{
    return QString::fromLocal8Bit(Tarnel::programFolder().c_str());
}

}  // namespace

QStringList dataFolderCandidates(const QString& programFolder)
{
    return {programFolder + "/../data", programFolder + "/" + Tarnel::shareFolderFromProgram() + "/data"};
}

QString findDataFolder()
{
    const QString folder = absoluteProgramFolder();
    if (folder.isEmpty())
        return QString();
    for (const QString& candidate : dataFolderCandidates(folder)) {
        if (!QFileInfo(candidate).isDir())
            continue;
        const QString config = candidate + "/Orvane.cfg";
        if (!QFileInfo(config).isReadable())
            continue;
        // Reached only after both checks pass, so a rejected candidate leaves the store as it was.
        Tarnel::Config::Instance().ParseFile(config.toLocal8Bit().toStdString());
        return candidate;
    }
    return QString();
}

QString defaultCalibProgram()
{
    const QString folder = absoluteProgramFolder();
    return folder.isEmpty() ? QString("Ombrel") : folder + "/Ombrel";
}

QString fileArgument(const QStringList& arguments)
{
    QString remembered;
    // Starts at 1 to skip the program name. Later matches replace earlier ones: with "a.txt x=1
    // b.txt", both files readable, the result is b.txt.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.contains('=') && QFileInfo(argument).isReadable())
            remembered = argument;
    }
    return remembered;
}
