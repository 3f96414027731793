#pragma once
// The program's main window: menus and tool bar, the side dock (layer tree,
// frame panel, frame list, image viewer), the visualizer above the log
// terminal, and the status bar. It is driven by text commands: every line
// given to the command registry under "MainWindow" or "GUIThread", from any
// thread, reaches slotCall on the GUI thread.
//
// One window per process: the command registry keeps the window's address
// for good.

#include "framework/core/GObjectHandle.h"
#include "framework/core/SPtr.h"

#include <QMainWindow>
#include <QString>

#include <string>

class QListWidgetItem;
struct MainWindowData;

class MainWindow : public QMainWindow, public Tarnel::GObjectHandle {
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
    bool tryLoadOrvaneSystem();
    void slotOrvaneFrameSelected(QListWidgetItem* item);
    void slotClearStatus();
    void slotSetFlag(QString name, int value);

private:
    void createMenus();
    void createWidgets();
    void createStatusBar();
    void readHistory();
    void retitle();

    // The dispatcher's own commands.
    void showNamedWidget(const QString& name);
    void setProgressFraction(const QByteArray& text);
    void runCalibrator(const QByteArray& arguments);
    void openHelp();
    void about();
    void warnUnknownCommand(const QByteArray& word, const QByteArray& parameters);
    // A message box of the window's kind: no parent, the window's icon.
    void messageBox(const QString& title, const QString& text, bool fixedSize);

    SPtr<MainWindowData> d_;
};
