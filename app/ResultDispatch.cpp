#include "app/FrameVisualizer.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/ResultHandOver.h"
#include "framework/config/Config.h"
#include "framework/core/GEvent.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/FrameTakenEvent.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/OrvaneVisualizer.h"

void MainWindow::handle(const SPtr<Tarnel::GObject>& object)
{
    if (!object)
        return;
    // Scene centre and radius events have no receiver in the window.
    if (std::dynamic_pointer_cast<Tarnel::ScenceCenterEvent>(object) ||
        std::dynamic_pointer_cast<Tarnel::ScenceRadiusEvent>(object))
        return;
    // The frame panel takes the frame's picture now, while the frame may
    // still wait in the engine's queue: once the engine is done with it,
    // the picture is gone, and the panel would have to read the photo again.
    if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object))
        d_->frameVisualizer->frameArrived(frame);
    d_->results->post(object);
}

void MainWindow::dispatchResult(const SPtr<Tarnel::GObject>& object)
{
    OrvaneVisualizer* visualizer = d_->visualizer.get();
    // Tested in this order: a project's own frame is a map frame too.
    if (auto frame = std::dynamic_pointer_cast<OrvaneFrame>(object)) {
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
    } else if (auto taken = std::dynamic_pointer_cast<FrameTakenEvent>(object)) {
        // A live project's frame gets its marker when the run takes it to
        // map it, as an image project's frames get theirs when it is shown;
        // the frames a flood brings beyond what the run maps get none.
        if (visualizer)
            visualizer->updateFrame(taken->frame);
    } else if (auto engineFrame = std::dynamic_pointer_cast<Tarnel::MapFrame>(object)) {
        if (visualizer)
            visualizer->updateFrame(engineFrame);
    } else if (std::dynamic_pointer_cast<Tarnel::CurrentFrameEvent>(object) ||
               std::dynamic_pointer_cast<Tarnel::TileManager>(object)) {
        if (visualizer)
            visualizer->handle(object);
    } else if (auto map = std::dynamic_pointer_cast<Tarnel::Map>(object)) {
        if (visualizer)
            visualizer->setMap(map);
    } else {
        slotShowMessage(tr("Unable to handle GObject type:") + QString::fromStdString(object->type()), 1);
    }
}

bool MainWindow::showsLiveProject() const
{
    const SPtr<OrvaneDataset> dataset = d_->project ? d_->project->dataset() : nullptr;
    return dataset && dataset->isOnline();
}
