/*
 * Turns the course of each connection into status texts and the pause before the next attempt. The
 * caller reports connected(), then packet() for each packet, then ended(). A run of fruitless
 * connections is logged once for each change in how they end, while the status text goes on
 * counting.
 */
#include "project/network/LinkReport.h"

#include <algorithm>
#include <climits>
#include <utility>

LinkReport::LinkReport(QString endpoint, Tell tell) : endpoint_(std::move(endpoint)), tell_(std::move(tell)) {}

void LinkReport::waiting()
{
    tell_(tr("Waiting for the stream at %1.").arg(endpoint_), true);
}

void LinkReport::connected()
{
    packets_ = false;
    // The status keeps the count of the run of fruitless connections.
    if (!quiet_)
        tell_(tr("Connected to the stream at %1.").arg(endpoint_), true);
}

void LinkReport::packet()
{
    if (packets_)
        return;
    packets_ = true;
    // The first packet ends the run of fruitless connections, so the pauses start from the
    // shortest again.
    fruitless_ = 0;
    if (quiet_) {
        quiet_ = false;
        tell_(tr("Connected to the stream at %1.").arg(endpoint_), true);
    }
}

LinkReport::Duration LinkReport::ended(bool otherBytes)
{
    if (packets_) {
        packets_ = false;
        quiet_ = false;
        tell_(endText(End::Dropped, 1), true);
        return kReconnect.first();
    }
    const End end = otherBytes ? End::NotAStream : End::Dropped;
    // Two counts: after three drops, a peer that sends something else sets sameEnds_ back to 1 and
    // is logged, while fruitless_ goes on to 4 and decides the pause.
    ++fruitless_;
    if (quiet_ && end == lastEnd_) {
        ++sameEnds_;
        tell_(endText(end, sameEnds_), false);
    } else {
        quiet_ = true;
        lastEnd_ = end;
        sameEnds_ = 1;
        tell_(endText(end, 1), true);
    }
    // Capped before the cast, so a huge count cannot turn negative.
    return kReconnect.pause(static_cast<long long>(std::min<std::uint64_t>(fruitless_, LLONG_MAX)));
}

QString LinkReport::endText(End end, std::uint64_t count) const
{
    if (end == End::NotAStream) {
        if (count == 1)
            return tr("The peer at %1 does not send a frame stream.").arg(endpoint_);
        return tr("The peer at %1 does not send a frame stream (%2 connections in a row).")
            .arg(endpoint_)
            .arg(count);
    }
    if (count == 1)
        return tr("The stream at %1 dropped; waiting for it again.").arg(endpoint_);
    return tr("The stream at %1 dropped %2 times in a row; waiting for it again.").arg(endpoint_).arg(count);
}
