#include "project/project/OrvaneProject.h"

#include "framework/commands/Commands.h"
#include "framework/config/NumberText.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/EngineLoader.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/LiveRunLog.h"
#include "project/project/PassPacer.h"
#include "project/project/RunChannel.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// The engine gets at most one frame per pass, at most 100 a second.
constexpr Clock::duration passTime = std::chrono::milliseconds(10);

std::int64_t nowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace

bool OrvaneProject::start()
{
    if (pause_.exchange(false))
        return true;
    stopRun();
    // Cleared here, before the thread exists, so a stop requested at any
    // moment from now on ends this run.
    stop_ = false;
    pause_ = false;
    if (const SPtr<OrvaneDataset> dataset = this->dataset()) {
        const LiveStatus live = dataset->liveStatus();
        // The frames waiting now are the run's first.
        receivedBefore_ = live.received - std::min(live.received, live.framesWaiting);
        skippedBefore_ = live.skipped;
    }
    ledger_.begin();
    // After the new number: a late event of the earlier run no longer counts.
    mapped_ = 0;
    {
        std::lock_guard<std::mutex> lock(lock_);
        skipped_ = SkippedPhotos();
    }
    thread_ = std::thread(&OrvaneProject::run, this);
    return true;
}

bool OrvaneProject::pause()
{
    pause_ = true;
    return true;
}

bool OrvaneProject::stop()
{
    if (ledger_.answersEarlierRun())
        return true;
    return stopRun();
}

bool OrvaneProject::stopRun()
{
    stop_ = true;
    pause_ = false;
    // A thread cannot join itself: the run ends on its own once it sees the
    // flag.
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id())
        return true;
    thread_.join();
    const double seconds = static_cast<double>(nowNanoseconds() - startTime_) / 1e9;
    orvaneLog().stream << (QObject::tr("Project processed in ") + QString::number(seconds) +
                           QObject::tr(" seconds."))
                              .toUtf8()
                              .constData();
    return true;
}

void OrvaneProject::keepEngine(SPtr<OrvaneSystem> engine, SPtr<RunChannel> channel)
{
    SPtr<OrvaneSystem> oldEngine;
    SPtr<RunChannel> oldChannel;
    {
        std::lock_guard<std::mutex> lock(lock_);
        oldEngine.swap(engine_);
        oldChannel.swap(channel_);
        engine_ = std::move(engine);
        channel_ = std::move(channel);
    }
    // The old engine may still report to its channel until it is gone, and
    // it may report while it goes, so it is released outside the lock and
    // before its channel.
    oldEngine.reset();
}

void OrvaneProject::run()
{
    const std::uint64_t number = ledger_.current();
    startTime_ = nowNanoseconds();
    keepEngine(nullptr, nullptr);

    SPtr<OrvaneSystem> engine = createOrvaneSystem();
    auto channel = std::make_shared<RunChannel>(*this, number);
    keepEngine(engine, channel);
    const SPtr<OrvaneDataset> dataset = this->dataset();
    if (!engine || !dataset) {
        orvaneLog().stream << "Process aborded since no SDK or Dataset loaded.";
    } else {
        engine->call("SetConfig", &config_);
        engine->setObjectHandle(channel.get());
        feedFrames(*engine, *dataset);
    }
    sendStop(number);
}

LiveProgress OrvaneProject::liveProgress()
{
    LiveProgress progress;
    const SPtr<OrvaneDataset> dataset = this->dataset();
    if (!dataset || !dataset->isOnline())
        return progress;
    const LiveStatus live = dataset->liveStatus();
    progress.link = live.link;
    progress.received = live.received - std::min(live.received, receivedBefore_.load());
    progress.skipped = live.skipped - std::min(live.skipped, skippedBefore_.load());
    progress.mapped = mapped_;
    return progress;
}

void OrvaneProject::feedFrames(OrvaneSystem& engine, OrvaneDataset& dataset)
{
    PassPacer pacer(passTime);
    LiveRunLog liveLog;
    const bool live = dataset.isOnline();
    while (!stop_) {
        if (live)
            liveLog.update(liveProgress());
        pacer.waitForPass();
        if (pause_) {
            std::this_thread::sleep_for(passTime);
            continue;
        }
        if (stop_)
            break;
        SPtr<Tarnel::MapFrame> frame = dataset.grabFrame();
        if (!frame) {
            if (!dataset.isOnline())
                break;
            continue;
        }
        if (live) {
            engine.processFrame(frame);
            continue;
        }
        if (photoReadable(*frame)) {
            engine.processFrame(frame);
            handle(frame);
        }
        Tarnel::Commands::Instance().Call("MainWindow Progress.SetPercent " +
                                          Tarnel::RealToText(dataset.progress(), 6));
    }
    if (live)
        liveLog.finish(liveProgress());
    const SkippedPhotos skipped = peekSkippedPhotos();
    if (skipped.count > 0)
        orvaneLog().stream << "Left out " << skipped.count << " photos whose picture could not be read, the first "
                           << skipped.first;
}

bool OrvaneProject::photoReadable(Tarnel::MapFrame& frame)
{
    // A photo that moved or does not decode gives the engine nothing to map.
    auto* photo = dynamic_cast<OrvaneFrame*>(&frame);
    if (!photo || photo->_imagePath.empty() || !photo->image(0, 0).empty())
        return true;
    std::lock_guard<std::mutex> lock(lock_);
    if (skipped_.count++ == 0)
        skipped_.first = photo->_imagePath;
    return false;
}

OrvaneProject::SkippedPhotos OrvaneProject::peekSkippedPhotos()
{
    std::lock_guard<std::mutex> lock(lock_);
    return skipped_;
}

OrvaneProject::SkippedPhotos OrvaneProject::takeSkippedPhotos()
{
    std::lock_guard<std::mutex> lock(lock_);
    return std::exchange(skipped_, SkippedPhotos());
}
