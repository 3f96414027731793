// The program's entry: reads the command line and the start-up configuration,
// shows the main window, opens a file named on the command line, and runs the
// event loop until the window closes.

#include "app/DataFolder.h"
#include "app/MainWindow.h"
#include "app/QuitOnClose.h"
#include "framework/config/Config.h"

#include <QApplication>

#include <clocale>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt took the locale from the environment; numbers in text stay in the C
    // form everywhere.
    std::setlocale(LC_NUMERIC, "C");

    // Qt has removed its own options from argc and argv by now.
    const QString fileToOpen = fileArgument(QApplication::arguments());
    Tarnel::Config::Instance().ParseMain(argc, argv);

    auto window = std::make_unique<MainWindow>();
    quitOnClose(window.get());
    if (!fileToOpen.isEmpty())
        openOnceRunning(window.get(), [&window, fileToOpen] { window->slotOpen(fileToOpen); });
    const int result = app.exec();
    window.reset();
    return result;
}
