/*
 * Sets up the surroundings of the main window before building it: application, plug-in folder,
 * visualizer setting, capture of standard error and box closer come first, so the window's
 * constructor already runs with them. The destructor goes the other way, so boxes are still
 * answered and errors still captured while the window closes.
 */
#include "tests/app/support/WindowHarness.h"

#include "app/LogTextSink.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/plugins/RecordedCalls.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::test {

StderrCapture::StderrCapture() : path_(tempDir() + "/stderr.txt")
{
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, which the destructor needs to restore
    // it.
    saved_ = ::dup(2);
    const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    const std::string captured = readFile(path_);
    // Written only after descriptor 2 is restored, or the text would go back into the capture
    // file.
    std::fwrite(captured.data(), 1, captured.size(), stderr);
}

std::string StderrCapture::text() const
{
    std::fflush(stderr);
    return readFile(path_);
}

WindowHarness::WindowHarness(WindowSetup setup)
{
    guiApp();
    usePluginFolder(setup.engine);
    Tarnel::Config::Instance().Insert("MainWindow.Visualizer", setup.visualizer);
    stderr_ = std::make_unique<StderrCapture>();
    closer_ = std::make_unique<ModalCloser>(setup.answer);
    window_ = std::make_unique<MainWindow>();
}

WindowHarness::~WindowHarness()
{
    window_.reset();
    closer_.reset();
    stderr_.reset();
}

QString WindowHarness::terminalText()
{
    QApplication::processEvents();
    data().terminal->refresh();
    return data().terminal->textPane->toPlainText();
}

void WindowHarness::call(const std::string& line)
{
    Tarnel::Commands::Instance().Call(line);
}

}  // namespace orvane::test
