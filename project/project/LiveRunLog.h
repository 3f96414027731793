#pragma once
// Tells the log what a live run could not map. Skipping frames the engine
// cannot take in time is allowed, silence about it is not: while the run
// goes, a line whenever more were skipped (at most one per interval), and a
// summary when it ends that accounts for every frame received.

#include "project/project/LiveProgress.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdint>

class LiveRunLog {
    Q_DECLARE_TR_FUNCTIONS(LiveRunLog)
public:
    using Clock = std::chrono::steady_clock;

    explicit LiveRunLog(Clock::duration interval = std::chrono::seconds(5));

    // Called every pass of the run.
    void update(const LiveProgress& progress);
    void finish(const LiveProgress& progress);

private:
    Clock::duration interval_;
    Clock::time_point lastLine_;
    bool saidAnything_ = false;
    std::uint64_t skippedSaid_ = 0;
};
