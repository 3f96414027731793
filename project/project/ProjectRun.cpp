#include "project/project/OrvaneProject.h"

#include "framework/commands/Commands.h"
#include "framework/config/NumberText.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/EngineLoader.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/RunChannel.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <chrono>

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
    if (_pause.exchange(false))
        return true;
    stopRun();
    // Cleared here, before the thread exists, so a stop requested at any
    // moment from now on ends this run.
    _stop = false;
    _pause = false;
    _ledger.begin();
    _thread = std::thread(&OrvaneProject::run, this);
    return true;
}

bool OrvaneProject::pause()
{
    _pause = true;
    return true;
}

bool OrvaneProject::stop()
{
    if (_ledger.answersEarlierRun())
        return true;
    return stopRun();
}

bool OrvaneProject::stopRun()
{
    _stop = true;
    _pause = false;
    if (!_thread.joinable())
        return true;
    _thread.join();
    const double seconds = static_cast<double>(nowNanoseconds() - _startTime) / 1e9;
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
        std::lock_guard<std::mutex> lock(_lock);
        oldEngine.swap(_engine);
        oldChannel.swap(_channel);
        _engine = std::move(engine);
        _channel = std::move(channel);
    }
    // The old engine may still report to its channel until it is gone, and
    // it may report while it goes, so it is released outside the lock and
    // before its channel.
    oldEngine.reset();
}

void OrvaneProject::run()
{
    const std::uint64_t number = _ledger.current();
    _startTime = nowNanoseconds();
    keepEngine(nullptr, nullptr);

    SPtr<OrvaneSystem> engine = createOrvaneSystem();
    auto channel = std::make_shared<RunChannel>(*this, number);
    keepEngine(engine, channel);
    SPtr<OrvaneDataset> dataset = _dataset;
    if (!engine || !dataset) {
        orvaneLog().stream << "Process aborded since no SDK or Dataset loaded.";
    } else {
        engine->call("SetConfig", &_config);
        engine->setObjectHandle(channel.get());
        feedFrames(*engine, *dataset);
    }
    sendStop(number);
}

void OrvaneProject::feedFrames(OrvaneSystem& engine, OrvaneDataset& dataset)
{
    // Each pass is due one pass time after the previous one began; a late
    // pass starts at once and the schedule goes on from there.
    Clock::time_point previous = Clock::now();
    while (!_stop) {
        const Clock::time_point now = Clock::now();
        const Clock::time_point due = previous + passTime;
        if (now < due)
            std::this_thread::sleep_until(due);
        previous = std::max(now, due);
        if (_pause) {
            std::this_thread::sleep_for(passTime);
            continue;
        }
        if (_stop)
            break;
        SPtr<Tarnel::MapFrame> frame = dataset.grabFrame();
        if (!frame) {
            if (!dataset.isOnline())
                break;
            continue;
        }
        engine.processFrame(frame);
        if (!dataset.isOnline()) {
            handle(frame);
            Tarnel::Commands::Instance().Call("MainWindow Progress.SetPercent " +
                                              Tarnel::RealToText(dataset.progress(), 6));
        }
    }
}
