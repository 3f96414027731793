/*
 * Builds the main window's menus and tool bar, fills the History submenu from the history file and
 * switches the language of the menu texts. createMenus comes first, since it sets the pointers in
 * d_ that fillHistoryMenu and retitle rely on. A language change enters at slotSetLanguage, which
 * has the catalogues loaded into the two translators in d_ and then has retitle fetch the labels
 * again. The History submenu is rebuilt from disk both while the menus are built and after a file
 * has been opened.
 */
#include "app/CommandAction.h"
#include "app/Languages.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/OpenHistory.h"
#include "app/WidgetTable.h"
#include "framework/config/Config.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>

// Needs iconFolder and historyFile in d_ beforehand: the icon paths are put together here, and the
// History submenu is filled before the method returns.
void MainWindow::createMenus()
{
    // A second pass would add another tool bar and another set of menus beside the first.
    if (d_->built)
        return;
    MainWindowData& d = *d_;
    d.toolBar = addToolBar(tr("&ToolBar"));

    d.fileMenu = menuBar()->addMenu(tr("&File"));
    // The first text stays outside tr, so it is the same in every language; the second is the
    // label, which retitle sets again after a switch.
    d.actNew = new CommandAction("MainWindow New", tr("&New"), d.fileMenu);
    d.actOpen = new CommandAction("MainWindow Open", tr("&Open"), d.fileMenu);
    d.actSave = new CommandAction("MainWindow Save", tr("&Save"), d.fileMenu);
    d.fileMenu->addSeparator();
    d.exportMenu = new QMenu(tr("&Export"), d.fileMenu);
    d.actExportPly = new CommandAction("MainWindow Export *.ply", tr("Sparse PointCloud (*.ply)"), d.exportMenu);
    d.actExportPng = new CommandAction("MainWindow Export *.png", tr("OrthoImage Export (*.png)"), d.exportMenu);
    d.actExportTif = new CommandAction("MainWindow Export *.tif", tr("OrthoImage Export (*.tif)"), d.exportMenu);
    d.actExportOther = new CommandAction("MainWindow Export", tr("Export Other Data"), d.exportMenu);
    d.historyMenu = new QMenu(tr("&History"), d.fileMenu);
    // The parent given to the two submenus only owns them; they appear in the File menu through
    // addMenu, at the place where it is called.
    d.fileMenu->addMenu(d.exportMenu);
    d.fileMenu->addMenu(d.historyMenu);
    d.fileMenu->addSeparator();
    d.actGlobalOptions = new CommandAction("MainWindow GlobalOption", tr("&Global Option"), d.fileMenu);
    d.fileMenu->addSeparator();
    d.actQuit = new CommandAction("MainWindow Exit", tr("&Quit"), d.fileMenu);

    d.projectMenu = menuBar()->addMenu(tr("&Project"));
    d.actStart = new CommandAction("MainWindow System Start", tr("&Start"), d.projectMenu);
    d.actPause = new CommandAction("MainWindow System Pause", tr("&Pause"), d.projectMenu);
    d.actStop = new CommandAction("MainWindow System Stop", tr("&Stop"), d.projectMenu);
    d.projectMenu->addSeparator();
    d.actProjectOptions = new CommandAction("MainWindow RunOption", tr("Project &Options"), d.projectMenu);
    d.actHome = new CommandAction("MainWindow GoHome", tr("&Home"), d.projectMenu);

    d.toolsMenu = menuBar()->addMenu(tr("&Tools"));
    d.actCalibrator = new CommandAction("MainWindow Calibrator", tr("&Calibrator"), d.toolsMenu);

    d.windowMenu = menuBar()->addMenu(tr("&Window"));
    d.actWindowToolBar = new CommandAction("MainWindow Window ToolBar", tr("Tool&Bar"), d.windowMenu);
    d.actWindowSideBar = new CommandAction("MainWindow Window SideBar", tr("&SideBar"), d.windowMenu);
    d.actWindowTerminal = new CommandAction("MainWindow Window Terminal", tr("&Terminal"), d.windowMenu);

    d.helpMenu = menuBar()->addMenu(tr("&Help"));
    d.actAbout = new CommandAction("MainWindow About", tr("&About"), d.helpMenu);
    d.actHelp = new CommandAction("MainWindow Help", tr("Hel&p"), d.helpMenu);

    // Nothing to run, set or export before a project is shown.
    for (CommandAction* action : d.projectActions())
        action->setEnabled(false);
    // Pause and Stop are not among projectActions(), so the loop above leaves them on and they are
    // switched off by themselves.
    d.actPause->setEnabled(false);
    d.actStop->setEnabled(false);
    menuBar()->setContentsMargins(0, 0, 0, 0);

    d.progressBar = new QProgressBar(this);

    registerWidget("ToolBar", d.toolBar);
    registerWidget("WindowMenu", d.windowMenu);
    d.toolBar->setMovable(true);
    // The tool bar shows the same action objects as the menus, so enabling, icon and text set on
    // one of them change both places at once.
    d.toolBar->addAction(d.actHome);
    d.toolBar->addAction(d.actNew);
    d.toolBar->addAction(d.actOpen);
    d.toolBar->addSeparator();
    d.toolBar->addAction(d.actStart);
    d.toolBar->addAction(d.actPause);
    d.toolBar->addAction(d.actStop);
    d.toolBar->setContentsMargins(0, 0, 0, 0);
    // The layout inside the tool bar has margins of its own, apart from those of the widget.
    d.toolBar->layout()->setContentsMargins(0, 0, 0, 0);

    // The object name repeats the name the tool bar was registered under above; it is a fixed key,
    // unlike the translated label.
    d.actWindowToolBar->setObjectName("ToolBar");
    d.actWindowSideBar->setObjectName("SideBar");
    d.actWindowTerminal->setObjectName("Terminal");
    // Standard keys follow the platform's own binding, for example Ctrl+N for New on Windows.
    d.actNew->setShortcut(QKeySequence::New);
    d.actOpen->setShortcut(QKeySequence::Open);
    d.actSave->setShortcut(QKeySequence::Save);
    d.actExportOther->setShortcut(QKeySequence::SaveAs);
    d.actHelp->setShortcut(QKeySequence::HelpContents);
    const QString& icons = d.iconFolder;
    d.actNew->setIcon(QIcon(icons + "/new.png"));
    d.actOpen->setIcon(QIcon(icons + "/open.png"));
    d.actSave->setIcon(QIcon(icons + "/save.png"));
    d.exportMenu->setIcon(QIcon(icons + "/export.png"));
    d.actStart->setIcon(QIcon(icons + "/start.png"));
    d.actPause->setIcon(QIcon(icons + "/pause.png"));
    d.actStop->setIcon(QIcon(icons + "/stop.png"));
    d.actProjectOptions->setIcon(QIcon(icons + "/setting.png"));
    d.actHome->setIcon(QIcon(icons + "/home.png"));
    setWindowIcon(QIcon(icons + "/orvane.png"));

    fillHistoryMenu();

    // This covers what the Window menu holds by now; an action added to it later has to be made
    // checkable on its own.
    for (QAction* action : d.windowMenu->actions()) {
        action->setCheckable(true);
        action->setChecked(true);
    }
}

// Rebuilds the submenu from scratch, so calling it again after the file has changed leaves no
// doubled entries.
void MainWindow::fillHistoryMenu()
{
    // An entry may be the one whose trigger opened the file that has just
    // entered the history: it goes once its trigger has returned.
    for (QAction* old : d_->historyMenu->actions()) {
        // removeAction takes the entry out of the menu but does not delete it, hence the
        // deleteLater. The loop walks the list that actions() returned, which the removal does not
        // shorten.
        d_->historyMenu->removeAction(old);
        old->deleteLater();
    }
    // Without a history file the submenu stays empty; the old entries are gone by this point.
    if (d_->historyFile.isEmpty())
        return;
    for (const QByteArray& line : readHistoryLines(d_->historyFile)) {
        if (line.isEmpty())
            continue;
        // The file holds paths in the local 8-bit encoding, the one slotOpen uses when it enters a
        // path.
        const QString path = QString::fromLocal8Bit(line);
        // The path becomes both the label and the tail of the command: the line /data/a.orv gives
        // "MainWindow Open /data/a.orv".
        new CommandAction("MainWindow Open " + path, path, d_->historyMenu);
    }
}

// Call it after createMenus, because retitle uses the menus and actions. An empty language selects
// the English catalogue, and there a failed load is no error: the source texts then show.
bool MainWindow::slotSetLanguage(QString language)
{
    // Texts the window made before a switch at run time (the log, windows
    // open now) keep their language: the user is told.
    const bool switchedAtRunTime = d_->built && language != d_->language;
    if (!language.isEmpty()) {
        // GetString returns a reference, so the assignment stores the code in the configuration;
        // "EN" is only the default for a missing entry.
        Tarnel::Config::Instance().GetString("MainWindow.LanguageCode", "EN") =
            languageCode(language).toStdString();
        // Replaced only after the comparison above, which needs the language shown until now.
        d_->language = language;
        if (!installCatalogues(language))
            return false;
    } else {
        // Without a chosen language the window speaks the English of its
        // catalogue, which names the options in words where the source
        // texts are their keys ("nFeature").
        installCatalogues(englishLanguage());
    }
    // Comes after the catalogues are in place, since tr looks a text up at the moment it is
    // called.
    retitle();
    if (switchedAtRunTime) {
        slotShowMessage(tr("A restart completes the switch."), 1);
        slotShowMessage(tr("Language switched. Texts shown before the switch, such as these log lines and windows "
                           "open now, change at the next start."),
                        2);
    }
    return true;
}

// The result tells only whether the window's own catalogue was loaded; one for Qt's texts is
// optional.
bool MainWindow::installCatalogues(const QString& language)
{
    const QString file = translationFile(d_->transFolder, d_->transPrefix, language);
    // Only the named file: Qt's search for a similarly named one would
    // switch to a language nobody chose.
    if (!QFile::exists(file) || !d_->translator.load(file, QString(), QString(), QString())) {
        // When the file does not exist, load was never tried and the translator still holds the
        // previous language; loading null data empties it.
        d_->translator.load(nullptr, 0);
        QApplication::removeTranslator(&d_->translator);
        // Qt's texts are dropped as well, so that dialog buttons do not stay in the previous
        // language beside untranslated window texts.
        QApplication::removeTranslator(&d_->qtTranslator);
        return false;
    }
    // Qt keeps just the pointer, so the translator has to live on after this call; that is why it
    // is a member of d_ and not a local.
    QApplication::installTranslator(&d_->translator);
    const QString qtFile = qtCatalogue(language);
    if (!qtFile.isEmpty() && d_->qtTranslator.load(qtFile, QString(), QString(), QString()))
        QApplication::installTranslator(&d_->qtTranslator);
    else
        QApplication::removeTranslator(&d_->qtTranslator);
    return true;
}

// An action keeps the string it was given and does not follow a new translator. A label added in
// createMenus therefore needs its line here too, with the same source text as its key.
void MainWindow::retitle()
{
    MainWindowData& d = *d_;
    d.actNew->setText(tr("&New"));
    d.actOpen->setText(tr("&Open"));
    d.actSave->setText(tr("&Save"));
    d.exportMenu->setTitle(tr("&Export"));
    d.actExportPly->setText(tr("Sparse PointCloud (*.ply)"));
    d.actExportPng->setText(tr("OrthoImage Export (*.png)"));
    d.actExportTif->setText(tr("OrthoImage Export (*.tif)"));
    d.actExportOther->setText(tr("Export Other Data"));
    d.historyMenu->setTitle(tr("&History"));
    d.actGlobalOptions->setText(tr("&Global Options"));
    d.actQuit->setText(tr("&Quit"));
    d.projectMenu->setTitle(tr("&Project"));
    d.actStart->setText(tr("&Start"));
    d.actPause->setText(tr("&Pause"));
    d.actStop->setText(tr("&Stop"));
    d.actProjectOptions->setText(tr("&Project Options"));
    d.actHome->setText(tr("&Home"));
    d.toolsMenu->setTitle(tr("&Tools"));
    d.actCalibrator->setText(tr("&Calibrator"));
    d.windowMenu->setTitle(tr("&Window"));
    d.actWindowToolBar->setText(tr("Tool&Bar"));
    d.actWindowSideBar->setText(tr("&SideBar"));
    d.actWindowTerminal->setText(tr("&Terminal"));
    d.actHelp->setText(tr("Hel&p"));
    d.actAbout->setText(tr("&About"));
    d.fileMenu->setTitle(tr("&File"));
    d.helpMenu->setTitle(tr("&Help"));

    // createMenus sets no status tips; these four actions get theirs here, on the first call as on
    // later ones.
    d.actNew->setStatusTip(tr("Create a new project."));
    d.actOpen->setStatusTip(tr("Open a file."));
    d.actSave->setStatusTip(tr("Save the project to disk."));
    d.actExportOther->setStatusTip(tr("Export pointcloud and ortho-image."));
}
