#include "app/FrameVisualizer.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/ResultHandOver.h"
#include "framework/config/Config.h"
#include "framework/core/Map.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/FrameTakenEvent.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/OrvaneVisualizer.h"

void MainWindow::handle(const SPtr<Tarnel::GObject>& object)
{
    handleResult(ProjectResult::of(object));
}

void MainWindow::handleResult(const ProjectResult& result)
{
    switch (result.kind()) {
    case ProjectResult::Kind::Nothing:
    // Scene centre and radius events have no receiver in the window.
    case ProjectResult::Kind::SceneCentre:
    case ProjectResult::Kind::SceneRadius:
        return;
    case ProjectResult::Kind::OwnFrame:
        // The frame panel takes the frame's picture now, while the frame may
        // still wait in the engine's queue: once the engine is done with it,
        // the picture is gone, and the panel would have to read the photo
        // again.
        d_->frameVisualizer->frameArrived(result.ownFrame());
        break;
    default:
        break;
    }
    d_->results->post(result);
}

void MainWindow::dispatchResult(const ProjectResult& result)
{
    OrvaneVisualizer* visualizer = d_->visualizer.get();
    switch (result.kind()) {
    case ProjectResult::Kind::OwnFrame: {
        const SPtr<OrvaneFrame> frame = result.ownFrame();
        int& homeSet = Tarnel::Config::Instance().GetInt("HomeSetted", 0);
        if (homeSet == 0) {
            // The first frame decides, with a fix or without one.
            homeSet = 1;
            Point3d position;
            if (frame->lonLatAlt(position, 0) && visualizer) {
                visualizer->setHome(position, 1000.0);
                visualizer->goHome();
            }
        }
        d_->frameVisualizer->showArrivedFrame(frame);
        break;
    }
    case ProjectResult::Kind::FrameTaken:
        // A live project's frame gets its marker when the run takes it to
        // map it, as an image project's frames get theirs when it is shown;
        // the frames a flood brings beyond what the run maps get none.
        if (visualizer)
            visualizer->updateFrame(result.frameTaken()->frame);
        break;
    case ProjectResult::Kind::EngineFrame:
        if (visualizer)
            visualizer->updateFrame(result.mapFrame());
        break;
    case ProjectResult::Kind::CurrentFrame:
    case ProjectResult::Kind::Mosaic:
        if (visualizer)
            visualizer->handle(result.object());
        break;
    case ProjectResult::Kind::Map:
        if (visualizer)
            visualizer->setMap(result.map());
        break;
    case ProjectResult::Kind::Nothing:
    case ProjectResult::Kind::SceneCentre:
    case ProjectResult::Kind::SceneRadius:
        // Never handed over.
        break;
    case ProjectResult::Kind::Command:
    case ProjectResult::Kind::Other:
        slotShowMessage(tr("Unable to handle GObject type:") + QString::fromStdString(result.object()->type()), 1);
        break;
    }
}

bool MainWindow::showsLiveProject() const
{
    const SPtr<OrvaneDataset> dataset = d_->project ? d_->project->dataset() : nullptr;
    return dataset && dataset->isOnline();
}
