// The window's project actions: open a project file or a GeoTIFF, show an
// opened project, create one with the wizard, take dropped files, close.

#include "app/CommandAction.h"
#include "app/FrameVisualizer.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/OpenHistory.h"
#include "app/ResultHandOver.h"
#include "app/StartFolder.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "dialogs/layout/ShownTitle.h"
#include "dialogs/progress/ProjectOpening.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/config/Config.h"
#include "framework/util/SidecarFiles.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/dataset/PhotoFiles.h"
#include "project/engine/OrvaneSystem.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/OrvaneProject.h"
#include "project/threads/BesideEventLoop.h"
#include "project/threads/WorkThread.h"
#include "visualizer/OrvaneVisualizer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QProgressDialog>
#include <QTabWidget>
#include <QUrl>

#include <chrono>
#include <future>

namespace {

// The frames handed to the visualizer at once.
constexpr std::size_t kVisualizerBatch = 8192;

bool isGeoTiffSuffix(const QString& suffix)
{
    return suffix == "tif" || suffix == "tiff";
}

// Frees the frames on the thread kept for background work when it is free:
// freeing the tens of thousands of a survey shown before is nothing the
// window needs to wait for.
void letGoAside(std::vector<SPtr<OrvaneFrame>> frames)
{
    auto held = std::make_shared<std::vector<SPtr<OrvaneFrame>>>(std::move(frames));
    if (!WorkThread::instance().tryStart([held] { held->clear(); }))
        held->clear();
}

}  // namespace

bool MainWindow::slotOpen(QString file2open)
{
    if (file2open.isEmpty()) {
        file2open = QFileDialog::getOpenFileName(
            this, shownTitle(tr("Choose a file.\n")), openDialogStart(d_->lastOpenFile),
            tr("Orvane Project (*.orv);;TIFF Image (*.tif *.tiff);;Allfile (*.*)"));
        if (file2open.isEmpty() || !QFileInfo::exists(file2open))
            return false;
    }
    // The history and the next Open dialog must find the file from any
    // working folder.
    file2open = QFileInfo(file2open).absoluteFilePath();
    const QFileInfo info(file2open);
    const QString suffix = info.suffix();
    if (info.isDir() || (suffix != "orv" && !isGeoTiffSuffix(suffix))) {
        slotShowMessage(tr("Can not open file ") + file2open, 1);
        return false;
    }
    if (suffix == "orv" ? !openProjectFile(file2open) : !openGeoTiff(file2open))
        return false;
    if (d_->visualizer) {
        d_->visualizer->handle(nullptr);
        d_->visualizer->setMap(nullptr);
    }
    putFirstInHistory(d_->historyFile, file2open.toLocal8Bit());
    fillHistoryMenu();
    return true;
}

bool MainWindow::openProjectFile(const QString& file)
{
    auto project = std::make_shared<OrvaneProject>();
    // The frames are listed, and their photos looked for, off the GUI thread
    // too: for a survey that is tens of thousands of references to take and
    // of files to look up.
    std::vector<SPtr<OrvaneFrame>> frames;
    std::future<MissingPhotos> missing;
    bool cancelled = false;
    const bool opened = openShowingProgress(
        this, *project, file.toLocal8Bit().toStdString(),
        [&] {
            project->frames(frames);
            missing = std::async(std::launch::async, [&frames] { return findMissingPhotos(frames); });
        },
        cancelled);
    // Tens of thousands of photos take a while to look up: the window keeps
    // answering while it waits for them. Looked up already, they are not
    // waited for: serving the events would repaint a map of as many markers.
    const auto photosLookedUp = [&missing] {
        if (missing.valid() && missing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            runBesideEventLoop(
                [&missing] {
                    missing.wait();
                    return true;
                },
                nullptr);
    };
    // Cancelled, the project is not shown even when it was opened already.
    if (cancelled || !opened) {
        photosLookedUp();
        if (!cancelled)
            slotShowMessage(tr("Failed to open project ") + file, 0);
        return false;
    }
    const bool shown = showProject(project, frames);
    photosLookedUp();
    if (!shown)
        return false;
    d_->lastOpenFile = file;
    reportMissingPhotos(*project, missing.get(), frames.size());
    return true;
}

void MainWindow::reportMissingPhotos(OrvaneProject& project, const MissingPhotos& missing, std::size_t frames)
{
    if (missing.count == 0)
        return;
    slotShowMessage(tr("Photos of project %3 are missing: %1 of %2. The first was expected at %4.\n"
                       "Put the photos back, or the project beside them, and open it again: the missing "
                       "photos can not be mapped.")
                        .arg(missing.count)
                        .arg(frames)
                        .arg(QString::fromLocal8Bit(project.projectName().c_str()),
                             QString::fromLocal8Bit(missing.first.c_str())),
                    0);
}

bool MainWindow::openGeoTiff(const QString& file)
{
    // The engine reads the file later on a thread of its own; one that is
    // not there must not get into the history as if it had opened.
    if (!d_->engine || !QFileInfo(file).isFile()) {
        slotShowMessage(tr("Filed to open file ") + file, 0);
        return false;
    }
    std::string path = file.toLocal8Bit().toStdString();
    // Without its world file an ortho has no place on the map: the engine
    // would only log that, where the user may not look.
    Tarnel::Sidecars sidecars;
    if (Tarnel::sidecarsOf(path, sidecars) && !QFileInfo(QString::fromLocal8Bit(sidecars.worldFile.c_str())).exists()) {
        slotShowMessage(tr("%1 can not be placed on the map: there is no world file %2 beside it, which says "
                           "where the image lies.")
                            .arg(file, QString::fromLocal8Bit(sidecars.worldFile.c_str())),
                        0);
        return false;
    }
    d_->engine->call("Open", &path);
    return true;
}

bool MainWindow::slotOpen(SPtr<OrvaneProject> prj)
{
    if (!prj)
        return false;
    std::vector<SPtr<OrvaneFrame>> frames;
    prj->frames(frames);
    return showProject(prj, frames);
}

bool MainWindow::showProject(const SPtr<OrvaneProject>& prj, const std::vector<SPtr<OrvaneFrame>>& frames)
{
    // Held until the new frames are shown, so that the list, the markers
    // and the old project only let go of them here, and freed aside.
    std::vector<SPtr<OrvaneFrame>> shownBefore;
    if (d_->project && prj != d_->project)
        d_->project->frames(shownBefore);
    slotClear();
    if (prj != d_->project) {
        detachProject();
        d_->project = prj;
        // A newly shown project runs only once it is started.
        showRunState(RunState::Stopped);
    }
    const bool live = showsLiveProject();
    // The first live frame that arrives decides the home: also one that
    // came while the project opened, which the attach below hands over.
    if (live)
        Tarnel::Config::Instance().GetInt("HomeSetted", 0) = 0;
    // Attached only now, after the old project was let go of, so what the
    // two deliver is never mixed up; the project hands over the map and
    // mosaic it keeps again, and the live frames that came before.
    prj->setObjectHandle(this);

    d_->lowerTabs->setVisible(!frames.empty());
    if (!frames.empty()) {
        // The visualizer first: it takes the clear above and the first
        // frames at one turn, and so keeps the markers of the ids shown
        // before for the new frames.
        feedFramesToVisualizer(*prj, frames);
        // A shown list lays all its items out again for every item added
        // while the progress dialog serves events: hidden, it lays them out
        // once, when it shows again.
        const bool listHidden = d_->frameList->isHidden();
        d_->frameList->hide();
        d_->frameList->addFrames(frames);
        d_->frameList->setHidden(listHidden);
    }

    if (live)
        d_->upperTabs->setCurrentWidget(d_->frameVisualizer);
    followLiveStatus();

    letGoAside(std::move(shownBefore));
    enableProjectActions();
    const std::string name = prj->projectName();
    orvaneLog().stream << tr("Project %1 opened.").arg(QString::fromLocal8Bit(name.c_str())).toLocal8Bit().constData();
    showTitle();
    return true;
}

void MainWindow::feedFramesToVisualizer(OrvaneProject& project, const std::vector<SPtr<OrvaneFrame>>& frames)
{
    QProgressDialog dialog(tr("Loading project data for visualizer ..."), tr("Cancel"), 0, int(frames.size()));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    OrvaneVisualizer* visualizer = d_->visualizer.get();
    // Every frame with a position moves the home to itself until the first
    // one that also knows its height above ground well; that one sets the
    // offset between the GPS altitude and the ground.
    bool offsetSet = false;
    // In batches with the events served after each, so the windows and the
    // dialog's Cancel stay responsive however many frames there are; the
    // first batch reaches the visualizer with the clear before it. The
    // visualizer takes each batch on the GUI thread at a cost that also
    // grows with the frames it has already: few batches keep its total work
    // small, a survey of thousands of photos is one.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (i > 0 && i % kVisualizerBatch == 0) {
            dialog.setValue(int(i));
            QCoreApplication::processEvents();
            if (dialog.wasCanceled())
                break;
        }
        OrvaneFrame& frame = *frames[i];
        if (visualizer)
            visualizer->updateFrame(frames[i]);
        if (offsetSet)
            continue;
        Point3d position(0, 0, 0);
        if (!frame.lonLatAlt(position, 0))
            continue;
        if (visualizer) {
            visualizer->setHome(position, 1000.0);
            visualizer->goHome();
        }
        Point2d height(5, 0);
        if (frame.height(height, 0) && height.y <= 10) {
            const double offsetZ = height.x - position.z;
            if (visualizer)
                visualizer->setOffset(Point3d(0, 0, offsetZ));
            Tarnel::Config& config = project.config();
            config.GetDouble("OffsetX", 0) = 0;
            config.GetDouble("OffsetY", 0) = 0;
            config.GetDouble("OffsetZ", 0) = offsetZ;
            offsetSet = true;
        }
    }
    QCoreApplication::processEvents();
    dialog.close();
}

void MainWindow::detachProject()
{
    if (!d_->project)
        return;
    d_->project->detach();
    d_->strayStops += d_->project->unansweredStops();
    d_->results->forget();
    d_->project.reset();
}

void MainWindow::runWizard(const QStringList& images)
{
    QString saved;
    {
        NewWidzard wizard(this, images);
        wizard.exec();
        if (wizard.project && wizard.project->hasProjectFile())
            saved = QString::fromLocal8Bit(wizard.project->config().GetString("ProjectFile", "").c_str());
    }
    // Opened from disk as a new project object, the way any saved project
    // opens.
    if (!saved.isEmpty())
        slotOpen(saved);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The files are taken as the drag enters; the event stays unaccepted,
    // so releasing the drag drops nothing more.
    if (event->mimeData()->hasFormat("text/uri-list"))
        dropEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList images;
    QString project;
    QString geoTiff;
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString file = url.toLocalFile();
        const QString suffix = QFileInfo(file).suffix();
        if (suffix == "jpg" || suffix == "jpeg" || suffix == "png" || suffix == "JPG")
            images.append(file);
        else if (suffix == "orv")
            project = file;
        else if (isGeoTiffSuffix(suffix))
            geoTiff = file;
    }
    // Run after the drag event has returned: a modal wizard or progress
    // dialog must not hold the drag.
    QMetaObject::invokeMethod(
        this,
        [this, images, project, geoTiff] {
            if (images.size() >= 4)
                runWizard(images);
            else if (!project.isEmpty())
                slotOpen(project);
            else if (!geoTiff.isEmpty())
                slotOpen(geoTiff);
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    detachProject();
    QMainWindow::closeEvent(event);
}
