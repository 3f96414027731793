/*
 * Turns text commands into window actions and shows the messages that result. A line from the
 * registry crosses to the GUI thread as a signal, and slotCall splits it at the first blank and
 * looks the word up in its table. A line it does not know goes back to the registry whole, and a
 * warning appears if nobody there takes it either. Messages take a similar path through
 * showMessage and slotShowMessage, whose type number picks a box, the status bar or the log.
 */
#include "app/AboutDialog.h"
#include "app/CommandAction.h"
#include "app/GImageWidet.h"
#include "app/HelpPage.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/WidgetTable.h"
#include "dialogs/wizard/Calibration.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "project/frame/OrvaneLog.h"
#include "visualizer/OrvaneVisualizer.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

void MainWindow::commandCallback(void* window, std::string /*command*/, std::string parameters)
{
    // Runs on the caller's thread, so it touches no widget and only emits. The constructor
    // registered the pointer as a MainWindow, so the cast back from void must name that same
    // class; one of its bases could have a different address.
    emit static_cast<MainWindow*>(window)->signalCall(QString::fromLocal8Bit(parameters.c_str()));
}

bool MainWindow::showMessage(const QString& str, int msgType)
{
    // From another thread this returns before the message is seen; on the GUI thread a type 0
    // message returns only after its box is closed.
    emit signalShowMessage(str, msgType);
    return true;
}

void MainWindow::slotCall(QString cmd)
{
    using Word = std::pair<const char*, std::function<void(const QByteArray&)>>;
    // Compared in this order, exactly.
    const std::vector<Word> words = {
        {"Show", [this](const QByteArray&) { show(); }},
        {"ShowMessageBox", [this](const QByteArray& p) { showMessage(QString::fromLatin1(p), 0); }},
        {"Update", [this](const QByteArray&) { update(); }},
        {"UpdateGL", [this](const QByteArray&) { d_->matViewer->update(); }},
        {"New", [this](const QByteArray&) { runWizard(QStringList()); }},
        {"Open", [this](const QByteArray& p) { slotOpen(QString::fromLocal8Bit(p)); }},
        {"Save", [this](const QByteArray& p) { slotSave(QString::fromLocal8Bit(p)); }},
        {"Export", [this](const QByteArray& p) { slotExport(QString::fromLocal8Bit(p)); }},
        {"Exit", [this](const QByteArray&) { close(); }},
        {"RunOption", [this](const QByteArray&) { slotRunOption(); }},
        {"Window", [this](const QByteArray& p) { showNamedWidget(QString::fromLatin1(p)); }},
        {"SetLanguage", [this](const QByteArray& p) { slotSetLanguage(QString::fromLocal8Bit(p)); }},
        {"System", [this](const QByteArray& p) { runSystemCommand(p); }},
        {"Progress.SetPercent", [this](const QByteArray& p) { setProgressFraction(p); }},
        {"Calibrator", [this](const QByteArray& p) { runCalibrator(p); }},
        {"Help", [this](const QByteArray&) { openHelp(); }},
        {"About", [this](const QByteArray&) { about(); }},
        {"GoHome",
         [this](const QByteArray&) {
             if (d_->visualizer)
                 d_->visualizer->goHome();
         }},
        {"GlobalOption", [this](const QByteArray&) { slotGlobalOption(); }},
    };

    // "Window SideBar" gives the word "Window" and the parameters "SideBar". Only the first blank
    // separates, so later ones stay in the parameters and a file name may contain them; without a
    // blank the parameters are empty.
    const QByteArray line = cmd.toLocal8Bit();
    const int blank = line.indexOf(' ');
    const QByteArray word = blank < 0 ? line : line.left(blank);
    const QByteArray parameters = blank < 0 ? QByteArray() : line.mid(blank + 1);
    for (const auto& [name, run] : words) {
        if (word == name) {
            run(parameters);
            return;
        }
    }
    // The registry gets the full line, parameters included, not just the word.
    if (!Tarnel::Commands::Instance().Call(line.toStdString()))
        warnUnknownCommand(word, parameters);
}

void MainWindow::runSystemCommand(const QByteArray& action)
{
    // The match is exact, and another action is dropped without a message.
    if (action == "Start")
        slotStart();
    else if (action == "Pause")
        slotPause();
    else if (action == "Stop")
        slotStop();
}

void MainWindow::showNamedWidget(const QString& name)
{
    auto* menu = qobject_cast<QMenu*>(namedWidget("WindowMenu"));
    if (!menu)
        return;
    // One name serves twice: as the object name of the menu action and as the key in the widget
    // table. The widget takes the action's checked state rather than being toggled, so repeating
    // the command changes nothing.
    auto* action = menu->findChild<CommandAction*>(name);
    QWidget* widget = namedWidget(name.toStdString());
    if (action && widget)
        widget->setVisible(action->isChecked());
}

void MainWindow::setProgressFraction(const QByteArray& text)
{
    bool ok = false;
    // The number is a fraction of the bar's maximum: with 10000, "0.25" sets 2500. Text that is no
    // number becomes 0, which the test below drops, so the bar keeps what it showed.
    float value = QString::fromLatin1(text).toFloat(&ok);
    if (!ok)
        value = 0;
    if (value > 0 && value < 100)
        d_->progressBar->setValue(int(float(d_->progressBar->maximum()) * value));
}

void MainWindow::runCalibrator(const QByteArray& arguments)
{
    const std::string folder = calibrationFolder();
    // Taken before the program runs, since what it wrote is found by comparing the folder's state
    // before and after.
    const CalibrationStamps before = calibrationStamps(folder);
    // Splits at blanks, so a program path or an argument that contains blanks must be in double
    // quotes.
    QStringList parts = QProcess::splitCommand(d_->calibProgram + " " + QString::fromLocal8Bit(arguments));
    // Blocks the GUI thread until the program ends. An empty command gets -2, the value execute
    // itself returns for a program that cannot start. The list is passed by reference, so the
    // program name is already gone from it when execute reads the arguments.
    const int result = parts.isEmpty() ? -2 : QProcess::execute(parts.takeFirst(), parts);
    if (result != 0) {
        showMessage(tr("Execute:Ombrel %1 failed.\n").arg(QString::fromLocal8Bit(arguments)), 0);
        return;
    }
    // A request (the wizard's) is answered by the file it names, which the
    // asker reads; a run from the menu is told here what it did.
    if (!arguments.trimmed().isEmpty())
        return;
    const QString place = QDir::cleanPath(QString::fromLocal8Bit(folder.c_str()));
    QStringList written;
    for (const std::string& file : changedCalibrations(before, calibrationStamps(folder)))
        written << QString::fromLocal8Bit(file.c_str());
    if (written.isEmpty())
        showMessage(tr("The calibration program ended and wrote no calibration into the calibration folder %1.\n"
                       "It calibrates the camera of a new project's photos: choose File > New and add the photos; "
                       "when their camera has no calibration, the camera page offers to calibrate it and uses "
                       "the calibration at once.")
                        .arg(place),
                    0);
    else
        showMessage(tr("The calibration program wrote %1 into the calibration folder %2. New projects of that "
                       "camera take it.")
                        .arg(written.join(", "), place),
                    0);
}

void MainWindow::openHelp()
{
    const QString code =
        QString::fromStdString(Tarnel::Config::Instance().GetString("MainWindow.LanguageCode", "EN"));
    const QUrl page = helpPageUrl(code);
    if (!page.isValid()) {
        showMessage(tr("The help pages are not installed: %1 is missing.").arg(expectedHelpPage(code)), 0);
        return;
    }
    // Over a modal dialog (the wizard's Help), only a child of that dialog
    // takes input.
    QWidget* modal = QApplication::activeModalWidget();
    openHelpPage(page, modal ? modal : this);
}

void MainWindow::about()
{
    // The dialog lives on the stack, which works because exec returns only after it is closed.
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::warnUnknownCommand(const QByteArray& word, const QByteArray& parameters)
{
    const QString text =
        tr("No Commands \"%1\" implemented (para:%2).").arg(QString::fromLatin1(word), QString::fromLatin1(parameters));
    // Goes straight to the label without starting the status timer, so the text is not limited to
    // five seconds of its own.
    d_->statusLabel->setText(text);
    messageBox(tr("Config Warning"), text, false);
}

void MainWindow::slotShowMessage(QString str, int msgType)
{
    switch (msgType) {
    case 0:
        messageBox("Orvane", str, true);
        break;
    case 1:
        d_->statusLabel->setText(str);
        // Starting a running timer restarts it, so a newer message gets its full time: one shown 3
        // s after another is cleared 8 s after the first.
        d_->statusTimer->start(5000);
        break;
    case 2:
        orvaneLog().stream << str.toLocal8Bit().constData();
        break;
    default:
        break;
    }
}

void MainWindow::slotClearStatus()
{
    d_->statusLabel->setText(QString());
}

void MainWindow::messageBox(const QString& title, const QString& text, bool fixedSize)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    QPixmap icon(d_->iconFolder + "/orvane.png");
    if (fixedSize) {
        box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        // The 64 by 64 box is a limit, not the final size: a 128 by 64 picture becomes 64 by 32.
        icon = icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    box.setIconPixmap(icon);
    // Runs an event loop of its own until the box is closed, so queued commands and messages can
    // still arrive, and a second box can open, before this returns.
    box.exec();
}
