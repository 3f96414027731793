#include "project/project/OrvaneProject.h"

#include "framework/commands/Commands.h"
#include "framework/config/NumberText.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/EngineLoader.h"
#include "project/engine/FrameCount.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/LiveRunLog.h"
#include "project/project/PassPacer.h"
#include "project/project/RunChannel.h"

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

// What the engine says of the frames it was given; not counted when it
// cannot say.
FrameCount countFrames(OrvaneSystem& engine)
{
    FrameCount count;
    engine.call("CountFrames", &count);
    return count;
}

// Whether the engine has placed or refused every frame it was given; an
// engine that cannot say is taken to be done once it has them all.
bool engineDone(OrvaneSystem& engine)
{
    const FrameCount count = countFrames(engine);
    return !count.counted || count.done >= count.given;
}

}  // namespace

bool OrvaneProject::start()
{
    if (pause_.exchange(false)) {
        pausedTime_ += nowNanoseconds() - pausedSince_;
        return true;
    }
    const bool over = startsOver();
    stopRun();
    // The earlier run's engine is gone with stopRun: nothing it mapped can
    // mix with the new map any more.
    {
        std::lock_guard<std::mutex> lock(lock_);
        map_.reset();
        tileManager_.reset();
    }
    // Cleared here, before the thread exists, so a stop requested at any
    // moment from now on ends this run.
    stop_ = false;
    pause_ = false;
    pausedTime_ = 0;
    startTime_ = nowNanoseconds();
    if (const SPtr<OrvaneDataset> dataset = this->dataset()) {
        // A new engine knows nothing of the photos an earlier one mapped.
        dataset->rewind();
        const LiveStatus live = dataset->liveStatus();
        // The frames waiting now are the run's first.
        receivedBefore_ = live.received - std::min(live.received, live.framesWaiting);
        skippedBefore_ = live.skipped;
        if (over)
            orvaneLog().stream << (dataset->isOnline()
                                       ? tr("A new map begins with the stream's newest frames; the map of "
                                                     "the earlier run is not kept.")
                                       : tr("A new map begins from the first photo; the map of the earlier "
                                                     "run is not kept."))
                                      .toUtf8()
                                      .constData();
    }
    ledger_.begin();
    // After the new number: a late event of the earlier run no longer counts.
    mapped_ = 0;
    engineCounts_ = false;
    {
        std::lock_guard<std::mutex> lock(lock_);
        skipped_ = SkippedPhotos();
        engineCount_ = FrameCount();
    }
    thread_ = std::thread(&OrvaneProject::run, this);
    return true;
}

bool OrvaneProject::startsOver()
{
    return !pause_ && ledger_.current() > 0;
}

bool OrvaneProject::running() const
{
    return thread_.joinable();
}

bool OrvaneProject::pause()
{
    if (!pause_.exchange(true))
        pausedSince_ = nowNanoseconds();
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
    const std::int64_t stoppedAt = nowNanoseconds();
    const bool paused = pause_.exchange(false);
    // A thread cannot join itself: the run ends on its own once it sees the
    // flag.
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id())
        return true;
    thread_.join();
    // Its engine may still work on frames it was given: a stopped run maps
    // nothing more.
    keepEngine(nullptr, nullptr);
    if (paused)
        pausedTime_ += std::max<std::int64_t>(0, std::min<std::int64_t>(stoppedAt, endTime_) - pausedSince_);
    const std::int64_t ran = std::max<std::int64_t>(0, endTime_ - startTime_ - pausedTime_);
    const double seconds = static_cast<double>(ran) / 1e9;
    orvaneLog().stream << (tr("Project processed in ") + QString::number(seconds) +
                           tr(" seconds."))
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
    const DecodeRun decodes(stop_);
    SPtr<OrvaneSystem> engine = createOrvaneSystem();
    auto channel = std::make_shared<RunChannel>(*this, number);
    keepEngine(engine, channel);
    const SPtr<OrvaneDataset> dataset = this->dataset();
    if (!engine || !dataset) {
        orvaneLog().stream << tr("Process aborded since no SDK or Dataset loaded.").toUtf8().constData();
    } else {
        engine->call("SetConfig", &config_);
        engine->setObjectHandle(channel.get());
        // Known before the engine is given a frame, so that its events and
        // its own count never both count one.
        engineCounts_ = countFrames(*engine).counted;
        feedFrames(*engine, *dataset);
    }
    endTime_ = nowNanoseconds();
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
    FrameCount engine;
    {
        std::lock_guard<std::mutex> lock(lock_);
        engine = engineCount_;
    }
    if (engine.counted) {
        progress.engineCounted = true;
        progress.mapped = engine.mapped;
        progress.notPlaced = engine.notPlaced();
        progress.letGo = engine.letGo;
        progress.queued = live.framesWaiting + engine.queued();
    }
    return progress;
}

LiveProgress OrvaneProject::liveProgress(OrvaneSystem& engine)
{
    if (engineCounts_) {
        const FrameCount count = countFrames(engine);
        mapped_ = count.mapped;
        std::lock_guard<std::mutex> lock(lock_);
        engineCount_ = count;
    }
    return liveProgress();
}

void OrvaneProject::feedFrames(OrvaneSystem& engine, OrvaneDataset& dataset)
{
    PassPacer pacer(passTime);
    LiveRunLog liveLog;
    const bool live = dataset.isOnline();
    std::uint64_t photos = 0;
    // Set once every photo is with the engine: the run then ends when the
    // engine is done with them, so that its end, and an export then, find
    // the whole map.
    bool handedOver = false;
    while (!stop_) {
        if (live)
            liveLog.update(liveProgress(engine));
        pacer.waitForPass();
        if (pause_) {
            std::this_thread::sleep_for(passTime);
            continue;
        }
        if (stop_)
            break;
        if (live) {
            if (SPtr<Tarnel::MapFrame> frame = dataset.grabFrame())
                engine.processFrame(frame);
            continue;
        }
        if (!handedOver) {
            const std::uint64_t before = photos;
            const SPtr<Tarnel::MapFrame> photo = nextReadablePhoto(dataset, photos);
            if (photo) {
                engine.processFrame(photo);
                handle(photo);
            }
            if (photos != before)
                Tarnel::Commands::Instance().Call("MainWindow Progress.SetPercent " +
                                                  Tarnel::RealToText(dataset.progress(), 6));
            if (photo || stop_)
                continue;
            handedOver = true;
        }
        if (engineDone(engine))
            break;
    }
    if (live) {
        // Pictures the stream's decoder holds back are the run's too: they
        // are counted as waiting, and still reach the frame panel.
        dataset.handOutHeldFrames();
        liveLog.finish(liveProgress(engine));
    }
    tellPlacement(engine, dataset, photos);
    const SkippedPhotos skipped = peekSkippedPhotos();
    if (skipped.count > 0)
        orvaneLog().stream << tr("Left out %1 photos whose picture could not be read; the first: %2")
                                  .arg(skipped.count)
                                  .arg(QString::fromLocal8Bit(skipped.first.c_str()))
                                  .toUtf8()
                                  .constData();
}

SPtr<Tarnel::MapFrame> OrvaneProject::nextReadablePhoto(OrvaneDataset& dataset, std::uint64_t& taken)
{
    // A photo that can not be read gives the engine nothing, so it takes no
    // pass of its own: a run of missing photos ends at once.
    while (!stop_) {
        SPtr<Tarnel::MapFrame> photo = dataset.grabFrame();
        if (!photo)
            return nullptr;
        ++taken;
        if (photoReadable(*photo))
            return photo;
    }
    return nullptr;
}

void OrvaneProject::tellPlacement(OrvaneSystem& engine, OrvaneDataset& dataset, std::uint64_t photos)
{
    const FrameCount count = countFrames(engine);
    if (!count.counted || count.given == 0)
        return;
    if (dataset.isOnline()) {
        if (count.withoutPosition > 0)
            orvaneLog().stream << tr("%1 of %2 live frames have no GPS position; they are not on the map.")
                                      .arg(count.withoutPosition)
                                      .arg(count.given)
                                      .toUtf8()
                                      .constData();
        return;
    }
    if (count.withoutPosition > 0)
        orvaneLog().stream << tr("%1 of %2 photos have no GPS position; they are not on the map.")
                                  .arg(count.withoutPosition)
                                  .arg(photos)
                                  .toUtf8()
                                  .constData();
    // Of all the project's photos: a stopped run's map lacks those it did
    // not reach.
    std::vector<SPtr<Tarnel::MapFrame>> all;
    dataset.frames(all);
    orvaneLog().stream << tr("%1 of %2 photos mapped.").arg(count.mapped).arg(all.size()).toUtf8().constData();
}

bool OrvaneProject::photoReadable(Tarnel::MapFrame& frame)
{
    // The dataset hands out photos with their picture loaded: one it could
    // not load is not read again.
    auto* photo = dynamic_cast<OrvaneFrame*>(&frame);
    if (!photo || photo->_imagePath.empty() || !photo->loadedImage().empty())
        return true;
    if (stop_)
        return false;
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
