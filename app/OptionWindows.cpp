// The project and global option windows: separate, modeless, one more for
// each call. They go when closed; those still open go with the window.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "dialogs/options/GLobalOptionWidget.h"
#include "dialogs/options/OptionWidget.h"

void MainWindow::slotRunOption()
{
    if (!d_->project) {
        slotShowMessage(tr("Please on a project first!\n"), 0);
        return;
    }
    showOptionWindow(new OptionWidget(d_->project, nullptr));
}

void MainWindow::slotGlobalOption()
{
    showOptionWindow(new GLobalOptionWidget(nullptr));
}

void MainWindow::showOptionWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    d_->optionWindows.removeAll(QPointer<QWidget>());
    d_->optionWindows.append(window);
    window->show();
}
