#include "app/DataFolder.h"

#include "framework/config/Config.h"
#include "framework/config/ProgramPath.h"

#include <QFileInfo>

QStringList dataFolderCandidates(const QString& programFolder)
{
    return {programFolder + "/../data", programFolder + "/../share/orvane/data"};
}

QString findDataFolder()
{
    const std::string program = Tarnel::programFolder();
    if (program.empty())
        return QString();
    const QString folder = QFileInfo(QString::fromLocal8Bit(program.c_str())).absoluteFilePath();
    for (const QString& candidate : dataFolderCandidates(folder)) {
        if (!QFileInfo(candidate).isDir())
            continue;
        const QString config = candidate + "/Orvane.cfg";
        if (!QFileInfo(config).isReadable())
            continue;
        Tarnel::Config::Instance().ParseFile(config.toLocal8Bit().toStdString());
        return candidate;
    }
    return QString();
}

QString defaultCalibProgram()
{
    const std::string program = Tarnel::programFolder();
    if (program.empty())
        return "Ombrel";
    return QFileInfo(QString::fromLocal8Bit(program.c_str())).absoluteFilePath() + "/Ombrel";
}

QString fileArgument(const QStringList& arguments)
{
    QString remembered;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.contains('=') && QFileInfo(argument).isReadable())
            remembered = argument;
    }
    return remembered;
}
