#include "app/FrameVisualizer.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/ResultHandOver.h"
#include "app/ResultPolicy.h"
#include "framework/config/Config.h"
#include "framework/core/Map.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/OrvaneVisualizer.h"

void MainWindow::handle(const SPtr<Tarnel::GObject>& object)
{
    handleResult(ProjectResult::of(object));
}

void MainWindow::handleResult(const ProjectResult& result)
{
    const ResultPolicy policy = ResultPolicy::of(result.kind());
    if (!policy.handedOver)
        return;
    if (policy.framePanel) {
        // The frame panel takes the frame's picture now, while the frame may
        // still wait in the engine's queue: once the engine is done with it,
        // the picture is gone, and the panel would have to read the photo
        // again.
        d_->frameVisualizer->frameArrived(result.ownFrame());
    }
    d_->results->post(result);
}

void MainWindow::dispatchResult(const ProjectResult& result)
{
    const ResultPolicy policy = ResultPolicy::of(result.kind());
    OrvaneVisualizer* visualizer = d_->visualizer.get();
    if (policy.framePanel) {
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
    }
    if (policy.unhandled)
        slotShowMessage(tr("Unable to handle GObject type:") + QString::fromStdString(result.object()->type()), 1);
    if (!visualizer)
        return;
    switch (policy.visualizer) {
    case ResultPolicy::ToVisualizer::Nothing:
        break;
    case ResultPolicy::ToVisualizer::UpdateFrame:
        visualizer->updateFrame(result.mapFrame());
        break;
    case ResultPolicy::ToVisualizer::Handle:
        visualizer->handle(result.object());
        break;
    case ResultPolicy::ToVisualizer::SetMap:
        visualizer->setMap(result.map());
        break;
    }
}

bool MainWindow::showsLiveProject() const
{
    const SPtr<OrvaneDataset> dataset = d_->project ? d_->project->dataset() : nullptr;
    return dataset && dataset->isOnline();
}
