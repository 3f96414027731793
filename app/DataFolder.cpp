#include "app/DataFolder.h"

#include "framework/config/Config.h"
#include "framework/util/Paths.h"

#include <QFileInfo>

namespace {

// The absolute folder of the program file as it was started (the working
// folder when it was started through the search path); empty before the
// command line was parsed.
QString programFolder()
{
    auto** argv = static_cast<char**>(Tarnel::Config::Instance().GetPointer("argv", nullptr));
    if (!argv || !argv[0])
        return QString();
    const QString folder = QString::fromLocal8Bit(Tarnel::getFolderPath(argv[0]).c_str());
    return QFileInfo(folder.isEmpty() ? QString(".") : folder).absoluteFilePath();
}

}  // namespace

QString findDataFolder()
{
    QStringList candidates = {"data", "../data", "../Orvane/data", "../OrvaneGUI/data", "../Orvane3/data"};
    if (const QString folder = programFolder(); !folder.isEmpty())
        candidates << folder + "/../data" << folder + "/../share/orvane/data";
    for (const QString& candidate : candidates) {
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
