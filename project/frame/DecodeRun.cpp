/*
 * Links the runs of each thread into a stack through outer_. Runs must end on the thread that
 * began them, in reverse order, or innermost would be left pointing at the wrong run.
 */
#include "project/frame/DecodeRun.h"

#include "project/frame/OrvaneLog.h"

#include <utility>

namespace {

thread_local DecodeRun* innermost = nullptr;

}  // namespace

DecodeRun::DecodeRun(const std::atomic<bool>& stop) : stop_(stop), outer_(innermost)
{
    innermost = this;
}

DecodeRun::~DecodeRun()
{
    innermost = outer_;
}

bool DecodeRun::stopRequested()
{
    return innermost && innermost->stop_.load(std::memory_order_relaxed);
}

void DecodeRun::tellRefusal(const QString& line)
{
    // The exchange tests and marks in one step; outside a run nothing is marked.
    if (innermost && std::exchange(innermost->told_, true))
        return;
    orvaneLog().stream << line.toUtf8().constData();
}
