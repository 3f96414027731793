/*
 * Builds the window in a fixed order and takes it down again in a matching one. The constructor
 * settles the settings, connects the command signals, creates menus and widgets, and only then
 * loads the engine, which may start delivering results. The parts share one MainWindowData,
 * reached through d_, and its built flag tells the language handling whether the panels exist yet.
 * The visualizer and the engine may both be absent, so code here tests for them before use. Clicks
 * in the frame list and changes in the layer tree come back through the small slots at the end.
 */
#include "app/MainWindow.h"

#include "app/BaseMapNotices.h"
#include "app/CheckFollowsVisibility.h"
#include "app/CommandAction.h"
#include "app/DataFolder.h"
#include "app/FrameVisualizer.h"
#include "app/GImageWidet.h"
#include "app/LogTextSink.h"
#include "app/MainWindowData.h"
#include "app/ResultHandOver.h"
#include "app/ShowLayerWidget.h"
#include "app/WidgetTable.h"
#include "dialogs/frames/OrvaneFrameItem.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "project/engine/EngineLoader.h"
#include "project/engine/OrvaneSystem.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/OrvaneVisualizer.h"

#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

// A text variable of the process-wide store, looked up with its default
// (which fixes the value for every later reader).
QString setting(const char* key, const QString& def)
{
    // Keys and values pass through the store in the local 8-bit encoding, so a path with other
    // than ASCII characters must be converted the same way in both directions.
    return QString::fromLocal8Bit(
        Tarnel::Config::Instance().GetString(key, def.toLocal8Bit().toStdString()).c_str());
}

// One level only: the parent must exist. A failure is left to later writers.
void makeFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), d_(std::make_shared<MainWindowData>())
{
    showTitle();
    Tarnel::Config& config = Tarnel::Config::Instance();

    // The user folder must be known before settings.cfg inside it can be read. The file is read
    // before the lookups below, so that their defaults do not settle a value the file wants to
    // give.
    const QString configuredUserFolder = setting("MainWindow.UserFolder", QDir::homePath() + "/orvane");
    makeFolder(configuredUserFolder);
    const QString userFolder = QFileInfo(configuredUserFolder).absoluteFilePath();
    config.ParseFileIfPresent((userFolder + "/settings.cfg").toLocal8Bit().toStdString());

    d_->dataFolder = findDataFolder();
    d_->historyFile = setting("MainWindow.HistoryFile", userFolder + "/history.txt");
    // The default lies directly inside the user folder, which was made above; makeFolder would not
    // create a missing parent.
    makeFolder(setting("MainWindow.CreateFolder", userFolder + "/projects"));
    makeFolder(setting("MainWindow.MapCache", userFolder + "/mapcache"));
    d_->iconFolder = setting("MainWindow.IconFolder", ":/icon");
    d_->transFolder = setting("MainWindow.TransFolder", ":/trans");
    d_->transPrefix = setting("MainWindow.TransPrefix", "orvane_");
    d_->lastOpenFile = setting("MainWindow.LastOpenFile", "");
    d_->language = setting("MainWindow.Language", "");
    d_->calibProgram = setting("MainWindow.CalibProgram", defaultCalibProgram());
    // Without a data folder there is no calibration folder of the program's
    // ("/calib" would be one under the file-system root).
    if (!d_->dataFolder.isEmpty())
        setting("MainWindow.CalibFolder", d_->dataFolder + "/calib");
    // The results of this and the next two lookups are dropped on purpose: the calls are made for
    // the default they leave in the store.
    setting("MainWindow.Visualizer", "qglmap");
    config.GetInt("MainWindow.DefaultZoom", 18);
    config.GetInt("MainWindow.MapCacheSize", 200);

    Tarnel::Commands& commands = Tarnel::Commands::Instance();
    commands.RegisterCommand("MainWindow", &MainWindow::commandCallback, this);
    commands.RegisterCommand("GUIThread", &MainWindow::commandCallback, this);
    // Both connections use Qt's automatic type: a signal emitted on another thread is queued to
    // the GUI thread, one emitted on the GUI thread runs its slot before the emit returns.
    connect(this, &MainWindow::signalCall, this, &MainWindow::slotCall);
    connect(this, &MainWindow::signalShowMessage, this, &MainWindow::slotShowMessage);
    forwardBaseMapNotices(this);

    // The order matters: createWidgets uses the tool bar and the window actions without creating
    // them, and the language is set before it so that the texts it makes with tr come out
    // translated.
    createMenus();
    slotSetLanguage(d_->language);
    createWidgets();
    // The terminal registers itself as a log sink while createWidgets builds it, so a line logged
    // earlier would not reach it.
    reportDataFolder();
    d_->results =
        std::make_shared<ResultHandOver>(this, [this](const ProjectResult& result) { dispatchResult(result); });
    // Comes after the hand-over exists, because the engine is given this window as its result
    // handler. The return value is not used: without an engine the window still opens.
    tryLoadOrvaneSystem();
    setAcceptDrops(true);
}

MainWindow::~MainWindow()
{
    // The visualizer is shared: should anyone else still hold it, it must
    // not go down with the window's widgets.
    if (d_->visualizer)
        d_->visualizer->setParent(nullptr);
    detachProject();
    // The engine may deliver from its threads until it is gone; it goes
    // while the window can still take what it delivers.
    d_->engine.reset();
    // A window that was already closed and destroyed reads as null through its QPointer, and
    // deleting null does nothing, so none is deleted twice.
    for (const QPointer<QWidget>& optionWindow : d_->optionWindows)
        delete optionWindow.data();
    d_.reset();
}

void MainWindow::createWidgets()
{
    // A second call would build another set of widgets over the first, so it returns at once.
    if (d_->built)
        return;
    d_->sideBar = new QDockWidget(this);
    // Widgets made here without a parent get one further down, when they are put into the dock, a
    // splitter or a tab widget; from then on Qt's parent deletes them.
    d_->sideSplitter = new QSplitter(Qt::Vertical);
    d_->upperTabs = new QTabWidget;
    d_->lowerTabs = new QTabWidget;
    d_->layerTree = new ShowLayerWidget;

    d_->frameVisualizer = new Tarnel::FrameVisualizer;
    d_->frameList = new OrvaneFrameListWidget(d_->lowerTabs, {});
    d_->matViewer = new GImageWidet(d_->lowerTabs);

    auto* centralSplitter = new QSplitter(Qt::Vertical, this);
    // May come back null, which is why the splitter, the layer tree connection and the slots that
    // use the visualizer check it first.
    d_->visualizer =
        OrvaneVisualizer::create(setting("MainWindow.Visualizer", "qglmap").toLocal8Bit().toStdString());

    d_->statusLabel = new QLabel(this);
    d_->statusTimer = new QTimer(this);
    d_->statusTimer->setSingleShot(true);
    d_->terminal = new LogTextSink;

    // These names are what the Window command looks up, so they must equal the object names of the
    // matching menu actions.
    registerWidget("SideBar", d_->sideBar);
    registerWidget("StatusLabel", d_->statusLabel);
    registerWidget("Terminal", d_->terminal);

    d_->sideBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    d_->sideBar->setWidget(d_->sideSplitter);
    addDockWidget(Qt::LeftDockWidgetArea, d_->sideBar);

    d_->sideSplitter->addWidget(d_->upperTabs);
    d_->sideSplitter->addWidget(d_->lowerTabs);
    // The tabs start with empty titles; retitlePanels fills them in, so the first titles and those
    // after a language switch come from one place.
    d_->upperTabs->addTab(d_->layerTree, QString());
    d_->upperTabs->addTab(d_->frameVisualizer, QString());
    d_->lowerTabs->addTab(d_->frameList, QString());
    d_->lowerTabs->addTab(d_->matViewer, QString());
    retitlePanels();

    if (d_->visualizer)
        centralSplitter->addWidget(d_->visualizer.get());
    centralSplitter->addWidget(d_->terminal);
    setCentralWidget(centralSplitter);

    createStatusBar();

    // Set only once everything retitlePanels touches exists; a language change that arrives
    // earlier is left alone by changeEvent.
    d_->built = true;
    // Fixing the width sets minimum and maximum to 205, so the dock opens at that width. After
    // show the maximum goes up to 1024, which lets the user widen it, while the minimum stays 205.
    d_->sideBar->setFixedWidth(205);

    connect(d_->frameList, &QListWidget::itemClicked, this, &MainWindow::slotOrvaneFrameSelected);
    connect(d_->statusTimer, &QTimer::timeout, this, &MainWindow::slotClearStatus);
    if (d_->visualizer)
        connect(d_->layerTree, &ShowLayerWidget::signalStatusChanged, this, &MainWindow::slotSetFlag);
    new CheckFollowsVisibility(d_->actWindowToolBar, d_->toolBar);
    new CheckFollowsVisibility(d_->actWindowSideBar, d_->sideBar);
    new CheckFollowsVisibility(d_->actWindowTerminal, d_->terminal);

    // Qt's default would be the size of the widgets' hints, a tiny window.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(QSize(1280, 860).boundedTo(screen->availableGeometry().size() * 0.9));
    show();
    d_->sideBar->setMaximumWidth(1024);
}

void MainWindow::retitlePanels()
{
    d_->toolBar->setWindowTitle(tr("&ToolBar"));
    d_->sideBar->setWindowTitle(tr("SideBar"));
    // Tabs are found by their widget, not by a number, so reordering or adding tabs cannot put a
    // title on the wrong one.
    d_->upperTabs->setTabText(d_->upperTabs->indexOf(d_->layerTree), tr("Layers"));
    d_->upperTabs->setTabText(d_->upperTabs->indexOf(d_->frameVisualizer), tr("FrameVisualizer"));
    d_->lowerTabs->setTabText(d_->lowerTabs->indexOf(d_->frameList), tr("Images"));
    d_->lowerTabs->setTabText(d_->lowerTabs->indexOf(d_->matViewer), tr("MatViewer"));
}

void MainWindow::showTitle()
{
    if (!d_->project) {
        setWindowTitle("Orvane");
        return;
    }
    setWindowTitle(tr("Orvane Project: %1").arg(QString::fromLocal8Bit(d_->project->projectName().c_str())));
}

void MainWindow::changeEvent(QEvent* event)
{
    // A language switched at run time: the menus were retitled by the
    // switch, the side panels and the title follow here (the panels' own
    // widgets relabel themselves on the same event).
    if (event->type() == QEvent::LanguageChange && d_ && d_->built) {
        retitlePanels();
        showTitle();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::createStatusBar()
{
    d_->statusLabel->setMaximumHeight(20);
    d_->statusLabel->setAlignment(Qt::AlignHCenter);
    statusBar()->addWidget(d_->statusLabel);
    statusBar()->setStyleSheet("QStatusBar::item{border: 0px}");
    // Starts the status timer although its timeout is connected only later in createWidgets; that
    // is in time, since a timer fires from the event loop.
    slotShowMessage(tr("Window showed."), 1);
    d_->statusLabel->setFixedWidth(300);
    d_->progressBar->setFixedWidth(200);
    // Progress arrives as a fraction and is multiplied by this maximum, so the bar resolves steps
    // of 0.01 percent: 0.5 becomes 5000.
    d_->progressBar->setRange(0, 10000);
    d_->progressBar->setFixedHeight(d_->statusLabel->height());
    statusBar()->addWidget(d_->progressBar);
    d_->progressBar->hide();
    d_->linkLabel = new QLabel(this);
    statusBar()->addPermanentWidget(d_->linkLabel);
    d_->linkLabel->hide();
    d_->liveTimer = new QTimer(this);
    // Only the interval is set here, four ticks a second; the timer is not started until there is
    // something to follow.
    d_->liveTimer->setInterval(250);
    connect(d_->liveTimer, &QTimer::timeout, this, &MainWindow::showLiveStatus);
}

void MainWindow::reportDataFolder()
{
    if (d_->dataFolder.isEmpty())
        orvaneLog().stream << tr("No data folder with Orvane.cfg was found beside the program: the camera "
                                 "calibrations and the calibration program are not set up.")
                                  .toLocal8Bit()
                                  .constData();
    else
        orvaneLog().stream << (tr("Data folder: ") + d_->dataFolder).toLocal8Bit().constData();
}

bool MainWindow::tryLoadOrvaneSystem()
{
    d_->engine = createOrvaneSystem();
    if (!d_->engine) {
        // Type 0 is a modal box, so on the GUI thread this waits until the user closes it.
        showMessage(tr("Failed to create OrvaneSystem."), 0);
        return false;
    }
    orvaneLog().stream
        << tr("SDK %1 loaded.").arg(QString::fromStdString(d_->engine->version())).toLocal8Bit().constData();
    // LogTextSink has two bases, and its sink part need not lie at the widget's own address. The
    // cast selects that part explicitly before the pointer is passed on.
    d_->engine->call("AddLogSink", static_cast<logging::LogSink*>(d_->terminal));
    d_->engine->setObjectHandle(this);
    return true;
}

bool MainWindow::slotClear()
{
    // Empties the views only; the project, the engine and the log terminal are left as they are.
    d_->frameList->clear();
    d_->frameVisualizer->clear();
    if (d_->visualizer)
        d_->visualizer->clear("");
    d_->progressBar->setRange(0, 10000);
    d_->progressBar->setValue(0);
    return true;
}

void MainWindow::slotOrvaneFrameSelected(QListWidgetItem* item)
{
    // The list hands over its general item type. The cast gives null for an item of another class
    // and for a null item, and both are ignored.
    auto* frameItem = dynamic_cast<OrvaneFrameItem*>(item);
    if (!frameItem)
        return;
    d_->frameVisualizer->showFrame(frameItem->frame);
    d_->upperTabs->setCurrentWidget(d_->frameVisualizer);
}

void MainWindow::slotSetFlag(QString name, int value)
{
    if (d_->visualizer)
        d_->visualizer->setFlag(name, value);
}
