/*
 * Turns the running totals of a live run into log lines. `update` remembers the skipped total it
 * last told and reports only the growth since then, while `finish` uses nothing but the progress
 * passed to it.
 */
#include "project/project/LiveRunLog.h"

#include "project/frame/OrvaneLog.h"

#include <QString>

LiveRunLog::LiveRunLog(Clock::duration interval) : interval_(interval) {}

void LiveRunLog::update(const LiveProgress& progress)
{
    // Also keeps the unsigned subtraction below from wrapping if the total is lower than the one
    // last told.
    if (progress.skipped <= skippedSaid_)
        return;
    const Clock::time_point now = Clock::now();
    // The first line never waits. Skips held back here stay counted: with 3 told, 5 reached within
    // the interval and 9 after it, the next line says 6 skipped, 9 in all.
    if (saidAnything_ && now - lastLine_ < interval_)
        return;
    orvaneLog().stream << tr("%1 live frames skipped: newer frames arrived before the engine could take "
                                      "them (%2 of %3 received in this run).")
                              .arg(progress.skipped - skippedSaid_)
                              .arg(progress.skipped)
                              .arg(progress.received)
                              .toUtf8()
                              .constData();
    skippedSaid_ = progress.skipped;
    lastLine_ = now;
    saidAnything_ = true;
}

// Not held back by the interval, and its skipped count includes frames already told by `update`.
void LiveRunLog::finish(const LiveProgress& progress)
{
    // The summary's start is the same either way: readers of the log rely
    // on it.
    const QString line =
        progress.engineCounted
            ? tr("Live run: %1 frames received, %2 mapped, %3 skipped, %4 not placed by the engine, %5 let go by "
                 "the engine, %6 still queued at Stop.")
                  .arg(progress.received)
                  .arg(progress.mapped)
                  .arg(progress.skipped)
                  .arg(progress.notPlaced)
                  .arg(progress.letGo)
                  .arg(progress.queued)
            : tr("Live run: %1 frames received, %2 mapped, %3 skipped.")
                  .arg(progress.received)
                  .arg(progress.mapped)
                  .arg(progress.skipped);
    orvaneLog().stream << line.toUtf8().constData();
}
