#pragma once
// Builds the main window in-process the way the program does, for tests:
// HOME is the test's own folder, the library search sees only the chosen
// stand-ins (engine, visualizer plug-ins), a closer answers the boxes the
// window opens (it also records them), and the log is read from the
// terminal and from standard error.
//
// One window per test process: the command registry keeps the window's
// address for good.

#include "app/CommandAction.h"
#include "app/FrameVisualizer.h"
#include "app/GImageWidet.h"
#include "app/LogTextSink.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/ShowLayerWidget.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "tests/support/gui/ModalCloser.h"

// Everything MainWindowData points at, so tests can use its fields.
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QString>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <string>

namespace orvane::test {

// Collects what the process writes to standard error while it lives (and
// still passes it on when it ends).
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string text() const;

private:
    int saved_;
    std::string path_;
};

struct WindowSetup {
    bool engine = true;                // the engine stand-in can be found
    std::string visualizer = "rec";    // "MainWindow.Visualizer"
    ModalCloser::Answer answer;        // how boxes are answered; default: closed
};

class WindowHarness {
public:
    explicit WindowHarness(WindowSetup setup = WindowSetup());
    ~WindowHarness();

    MainWindow& window() { return *window_; }
    MainWindowData& data() { return *window_->data(); }
    ModalCloser& closer() { return *closer_; }
    const StderrCapture& stderrLog() const { return *stderr_; }

    // What the log terminal shows once every pending message is shown.
    QString terminalText();
    // Runs a command line through the registry as a menu entry would.
    void call(const std::string& line);

private:
    std::unique_ptr<StderrCapture> stderr_;
    std::unique_ptr<ModalCloser> closer_;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace orvane::test
