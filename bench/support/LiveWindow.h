#pragma once
// The program's own window with a live project, for the benchmarks that
// measure it: set up as the program starts, in a private home folder and
// without a screen, and the live project file it opens.

#include "framework/config/Config.h"
#include "project/project/OrvaneProject.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The application as the program starts it, in a private home folder
// that goes with it, drawing offscreen unless a platform is asked for, Qt's
// own messages quiet, the configuration read from the command line (so the
// engine stand-in is found beside the program), and a map type that uses
// the map's own projection.
class WindowApp {
public:
    WindowApp(int& argc, char** argv) : app_((prepare(home_), argc), argv)
    {
        Tarnel::Config::Instance().ParseMain(argc, argv);
        Tarnel::Config::Instance().Insert("MainWindow.MapType", "GoogleMap");
    }

    QApplication& app() { return app_; }
    std::string home() const { return home_.path().toStdString(); }

private:
    static void prepare(const QTemporaryDir& home)
    {
        ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }

    // First: the application is made in it.
    QTemporaryDir home_;
    QApplication app_;
};

// Saves the live project `name` in `folder`, its peer on the loopback
// address at `port`, the mosaic in GPS coordinates at zoom levels 12 to 19,
// and `more` variables; the project file's path, empty when it could not
// be saved.
inline std::string saveLiveProject(const std::string& folder, const std::string& name, std::uint16_t port,
                                   const std::vector<std::pair<std::string, std::string>>& more = {})
{
    OrvaneProject project;
    project.projectName() = name;
    project.projectFolder() = folder;
    project.projectType() = "Internet";
    Tarnel::Config& store = project.config();
    store.Insert("Dataset.IP", "127.0.0.1");
    store.Insert("Dataset.Port", std::to_string(port));
    store.Insert("Tessara.Coordinate", "GPS");
    store.Insert("Tessara.MaxZoom", "19");
    store.Insert("Tessara.MinZoom", "12");
    for (const auto& [key, value] : more)
        store.Insert(key, value);
    return project.save("") ? folder + "/" + name + ".orv" : std::string();
}

}  // namespace bench
