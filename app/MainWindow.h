#pragma once
// The program's main window: menus and tool bar, the side dock (layer tree,
// frame panel, frame list, image viewer), the visualizer above the log
// terminal, and the status bar. It is driven by text commands: every line
// given to the command registry under "MainWindow" or "GUIThread", from any
// thread, reaches slotCall on the GUI thread.
//
// One window per process: the command registry keeps the window's address
// for good.

#include "framework/core/SPtr.h"
#include "project/project/ResultHandle.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

class OrvaneFrame;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;

class OrvaneProject;
class QListWidgetItem;
class QStringList;
struct MainWindowData;
struct MissingPhotos;

class MainWindow : public QMainWindow, public ResultHandle {
    Q_OBJECT
public:
    // Reads the start-up settings, registers the commands, builds and shows
    // the window and loads the engine.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Emits signalShowMessage from any thread; on the GUI thread the message
    // is shown before this returns. Always true.
    bool showMessage(const QString& str, int msgType);

    // The registry callback of "MainWindow" and "GUIThread": hands the
    // parameter text to the GUI thread.
    static void commandCallback(void* window, std::string command, std::string parameters);

    // The result handler of the shown project and of the window's engine:
    // called on the threads that deliver, it hands every result over to the
    // GUI thread, where dispatchResult sends it on.
    void handle(const SPtr<Tarnel::GObject>& object) override;
    void handleResult(const ProjectResult& result) override;

    const SPtr<MainWindowData>& data() const { return d_; }

signals:
    void signalCall(QString cmd);
    // msgType: 0 a modal box, 1 the status bar for 5 s, 2 the log.
    void signalShowMessage(QString str, int msgType);

public slots:
    void slotCall(QString cmd);
    void slotShowMessage(QString str, int msgType);
    bool slotSetLanguage(QString language);
    bool slotClear();
    bool slotOpen(QString file2open);
    bool slotOpen(SPtr<OrvaneProject> prj);
    bool slotStart();
    void slotPause();
    void slotStop();
    bool slotSave(QString file2save);
    bool slotExport(QString file2save);
    void slotRunOption();
    void slotGlobalOption();
    bool tryLoadOrvaneSystem();
    void slotOrvaneFrameSelected(QListWidgetItem* item);
    void slotClearStatus();
    void slotSetFlag(QString name, int value);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createMenus();
    void createWidgets();
    void createStatusBar();
    // Says in the log where the data folder is, or that none was found.
    void reportDataFolder();
    // The History menu from the history file, built anew.
    void fillHistoryMenu();
    void retitle();
    // Installs the window's catalogue of the language and Qt's own; false,
    // with neither installed, when the window has no catalogue of it.
    bool installCatalogues(const QString& language);
    // The tool bar's, the dock's and its tabs' titles in the language now
    // installed.
    void retitlePanels();
    // "Orvane", or the shown project's title.
    void showTitle();

    // The dispatcher's own commands.
    void showNamedWidget(const QString& name);
    void runSystemCommand(const QByteArray& action);
    void setProgressFraction(const QByteArray& text);
    void runCalibrator(const QByteArray& arguments);
    void openHelp();
    void about();
    void warnUnknownCommand(const QByteArray& word, const QByteArray& parameters);
    // Project actions.
    bool openProjectFile(const QString& file);
    // slotOpen(prj) with the project's frames already listed.
    bool showProject(const SPtr<OrvaneProject>& prj, const std::vector<SPtr<OrvaneFrame>>& frames);
    bool openGeoTiff(const QString& file);
    // A box when photos of the opened project are not where its file says.
    void reportMissingPhotos(OrvaneProject& project, const MissingPhotos& missing, std::size_t frames);
    void feedFramesToVisualizer(OrvaneProject& project, const std::vector<SPtr<OrvaneFrame>>& frames);
    // Runs the new-project wizard (on its image page with images) and opens
    // the project it saved.
    void runWizard(const QStringList& images);
    // Lets go of the shown project: nothing it delivers or sends reaches the
    // window any more.
    void detachProject();

    // The GUI-thread side of handle.
    void dispatchResult(const ProjectResult& result);
    bool showsLiveProject() const;

    // Run control.
    // Start, the project options, Home and the export entries, once a
    // project is shown.
    void enableProjectActions();
    enum class RunState { Started, Paused, Stopped };
    void showRunState(RunState state);
    // An image project's run that starts over: its photos wait again, the
    // earlier map goes, and nothing its engine handed in still shows.
    void showNewMap(OrvaneProject& project);
    // The photos the run that ended could not read, in a box.
    void reportUnreadPhotos(OrvaneProject& project);
    // Follows the shown project's live stream, when it has one: its link in
    // the status bar, and the run's frames in the progress bar.
    void followLiveStatus();
    void showLiveStatus();
    void showOptionWindow(QWidget* window);
    // The export dialog of one kind; `suffixes` are the kind's, the first
    // added to a name that has none of them.
    bool exportThroughDialog(const QString& caption, const QString& startFile, const QString& filter,
                             const QStringList& suffixes);
    static QString nothingToExportText();
    // One line in the status bar (the file's name) and one in the log (its
    // path).
    void reportSaved(const QString& file);
    // Exports under a progress dialog; a failure is told in a box, success
    // too when asked.
    bool exportTo(OrvaneProject& project, const QString& file, bool reportSuccess);

    // A message box of the window's kind: no parent, the window's icon.
    void messageBox(const QString& title, const QString& text, bool fixedSize);

    SPtr<MainWindowData> d_;
};
