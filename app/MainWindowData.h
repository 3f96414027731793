#pragma once
// The main window's private data. The widgets it points to belong to the
// window's Qt parent tree; the shared pointers own their objects.

#include "framework/core/SPtr.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <array>
#include <cstddef>

class CommandAction;
class GImageWidet;
class LogTextSink;
class OrvaneFrameListWidget;
class OrvaneProject;
class OrvaneSystem;
class OrvaneVisualizer;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QTabWidget;
class QTimer;
class QWidget;
class ResultHandOver;
class QToolBar;
class ShowLayerWidget;

namespace Tarnel {
class FrameVisualizer;
}

struct MainWindowData {
    MainWindowData();
    // Drops the project (which stops its run) and clears the visualizer
    // before anything else goes.
    ~MainWindowData();

    // The actions that need a shown project: off until one is shown.
    std::array<CommandAction*, 7> projectActions() const
    {
        return {actStart, actProjectOptions, actHome, actExportPly, actExportPng, actExportTif, actExportOther};
    }

    QMenu* fileMenu = nullptr;
    QMenu* exportMenu = nullptr;
    QMenu* historyMenu = nullptr;
    QMenu* projectMenu = nullptr;
    QMenu* toolsMenu = nullptr;
    QMenu* windowMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QToolBar* toolBar = nullptr;

    CommandAction* actNew = nullptr;
    CommandAction* actOpen = nullptr;
    CommandAction* actSave = nullptr;
    CommandAction* actExportOther = nullptr;
    CommandAction* actExportPly = nullptr;
    CommandAction* actExportPng = nullptr;
    CommandAction* actExportTif = nullptr;
    CommandAction* actQuit = nullptr;
    CommandAction* actStart = nullptr;
    CommandAction* actPause = nullptr;
    CommandAction* actStop = nullptr;
    CommandAction* actProjectOptions = nullptr;
    CommandAction* actHome = nullptr;
    CommandAction* actCalibrator = nullptr;
    CommandAction* actWindowToolBar = nullptr;
    CommandAction* actWindowSideBar = nullptr;
    CommandAction* actWindowTerminal = nullptr;
    CommandAction* actHelp = nullptr;
    CommandAction* actAbout = nullptr;
    CommandAction* actGlobalOptions = nullptr;

    QDockWidget* sideBar = nullptr;
    QSplitter* sideSplitter = nullptr;
    ShowLayerWidget* layerTree = nullptr;
    Tarnel::FrameVisualizer* frameVisualizer = nullptr;
    QTabWidget* lowerTabs = nullptr;
    QTabWidget* upperTabs = nullptr;
    GImageWidet* matViewer = nullptr;
    OrvaneFrameListWidget* frameList = nullptr;
    LogTextSink* terminal = nullptr;
    SPtr<OrvaneVisualizer> visualizer;
    QLabel* statusLabel = nullptr;
    QTimer* statusTimer = nullptr;
    QProgressBar* progressBar = nullptr;
    // The live stream's link, kept in the status bar while a live project
    // is shown; the timer reads it, and the run's counts, from the project.
    QLabel* linkLabel = nullptr;
    QTimer* liveTimer = nullptr;
    QTranslator translator;
    // Qt's own texts (dialog buttons, file dialogs, the wizard) in the
    // chosen language.
    QTranslator qtTranslator;
    SPtr<OrvaneProject> project;
    SPtr<OrvaneSystem> engine;
    // Carries results to the GUI thread (made by the window).
    SPtr<ResultHandOver> results;
    // "MainWindow System Stop" commands that projects sent before the
    // window let go of them, still on their way: they must not stop the
    // project shown now.
    std::size_t strayStops = 0;
    // Option windows still open; they have no parent, so the window deletes
    // them when it goes.
    QList<QPointer<QWidget>> optionWindows;

    QString dataFolder;
    QString iconFolder;
    QString transFolder;
    QString transPrefix;
    QString historyFile;
    QString lastOpenFile;
    QString language;
    QString calibProgram;
    bool built = false;
};
