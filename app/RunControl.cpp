// Start, pause and stop of the shown project, mirrored in the run actions
// and the progress bar; for a live project also its stream's link and the
// run's frames, which have no total to take a share of.

#include "app/CommandAction.h"
#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "app/ResultHandOver.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"
#include "visualizer/OrvaneVisualizer.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

constexpr int kProgressWidth = 200;
const QString kPercentFormat = QStringLiteral("%p%");

}  // namespace

void MainWindow::enableProjectActions()
{
    for (CommandAction* action : d_->projectActions())
        action->setEnabled(true);
}

bool MainWindow::slotStart()
{
    if (!d_->project)
        return false;
    OrvaneProject& project = *d_->project;
    const bool over = project.startsOver();
    // Whether the photos can be read is found by the run itself: a photo
    // may take seconds to read, or be no photo at all.
    const bool started = project.start();
    if (started) {
        if (over && !showsLiveProject())
            showNewMap(project);
        showRunState(RunState::Started);
        // The counts begin again with the run.
        if (d_->liveTimer->isActive())
            showLiveStatus();
    } else
        showMessage(tr("Failed to start!"), 0);
    return started;
}

void MainWindow::slotPause()
{
    if (d_->project && d_->project->pause())
        showRunState(RunState::Paused);
}

void MainWindow::slotStop()
{
    OrvaneProject* project = d_->project.get();
    // A project the window let go of may have sent its stop before; it
    // arrives now and is not for the project shown. The shown project's
    // own unanswered stop is answered first.
    if (d_->strayStops > 0 && !(project && project->unansweredStops() > 0)) {
        --d_->strayStops;
        return;
    }
    if (!project || !project->stop())
        return;
    // The answer to the closing command of a run that a new start replaced:
    // the new run goes on.
    if (project->running())
        return;
    showRunState(RunState::Stopped);
    reportUnreadPhotos(*project);
}

void MainWindow::showNewMap(OrvaneProject& project)
{
    // The earlier engine is gone; what it handed in is of a map that is too.
    d_->results->forget();
    d_->progressBar->setValue(0);
    OrvaneVisualizer* visualizer = d_->visualizer.get();
    if (!visualizer)
        return;
    std::vector<SPtr<OrvaneFrame>> frames;
    project.frames(frames);
    // At one turn with the clear, which so keeps the markers for the same
    // frames and only puts them back to waiting.
    visualizer->clear("");
    for (const SPtr<OrvaneFrame>& frame : frames)
        visualizer->updateFrame(frame);
}

void MainWindow::reportUnreadPhotos(OrvaneProject& project)
{
    const OrvaneProject::SkippedPhotos skipped = project.takeSkippedPhotos();
    if (skipped.count == 0)
        return;
    const QString first = QString::fromLocal8Bit(skipped.first.c_str());
    std::vector<SPtr<OrvaneFrame>> frames;
    project.frames(frames);
    if (skipped.count == frames.size())
        slotShowMessage(tr("Failed to start: none of the %1 photos of the project can be read (the first: %2).")
                            .arg(frames.size())
                            .arg(first),
                        0);
    else
        slotShowMessage(tr("Photos left out of the run because their picture could not be read: %1 (the first: %2).")
                            .arg(skipped.count)
                            .arg(first),
                        0);
}

void MainWindow::showRunState(RunState state)
{
    const bool running = state == RunState::Started;
    d_->actStart->setEnabled(!running);
    d_->actPause->setEnabled(running);
    d_->actStop->setEnabled(state != RunState::Stopped);
    if (running)
        d_->progressBar->show();
    else if (state == RunState::Stopped)
        d_->progressBar->hide();
}

void MainWindow::followLiveStatus()
{
    if (showsLiveProject()) {
        d_->liveTimer->start();
        showLiveStatus();
        return;
    }
    d_->liveTimer->stop();
    d_->linkLabel->clear();
    d_->linkLabel->hide();
    d_->progressBar->setFormat(kPercentFormat);
    d_->progressBar->setFixedWidth(kProgressWidth);
}

void MainWindow::showLiveStatus()
{
    if (!d_->project)
        return;
    const LiveProgress live = d_->project->liveProgress();
    d_->linkLabel->setText(live.link);
    d_->linkLabel->setVisible(!live.link.isEmpty());

    QString counts = tr("%1 received, %2 mapped, %3 skipped").arg(live.received).arg(live.mapped).arg(live.skipped);
    // With the engine's own count every frame received is in one of them.
    if (live.engineCounted)
        counts += tr(", %1 not placed, %2 let go, %3 queued").arg(live.notPlaced).arg(live.letGo).arg(live.queued);
    QProgressBar& bar = *d_->progressBar;
    const int received = int(std::min<std::uint64_t>(live.received, INT_MAX));
    bar.setRange(0, std::max(received, 1));
    bar.setValue(int(std::min<std::uint64_t>(live.mapped, std::uint64_t(received))));
    bar.setFormat(counts);
    // The counts fit in any language and font: the bar takes the size of
    // its laid-out text, taller than the status bar's usual height where a
    // large font needs it (Chinese glyphs are the tallest).
    const QSize text = bar.fontMetrics().size(Qt::TextSingleLine, counts);
    bar.setFixedSize(std::max(kProgressWidth, text.width() + 40), std::max(bar.height(), text.height() + 2));
}
