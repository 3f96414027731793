#pragma once
// What the receive thread tells the user of its link to the peer, and how
// long it waits before it connects again after a connection ended.
//
// Each change of the link is told in words, for the status bar and the log.
// A connection that ends without having brought a single packet is told of
// once; while later connections end the same way, their count is kept up to
// date for the status bar and nothing more is logged, neither their
// connecting nor their end, until a connection brings packets again. Each
// such connection in a row doubles the wait before the next one, up to a
// few seconds, so that a peer that takes connections and drops them, or
// answers with something else than the stream, is not called thousands of
// times a second.

#include "framework/util/Backoff.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

class LinkReport {
    Q_DECLARE_TR_FUNCTIONS(LinkReport)
public:
    using Duration = std::chrono::milliseconds;

    // The wait before connecting again after fruitless connections in a row.
    static constexpr Tarnel::Backoff kReconnect{Duration(100), Duration(3000)};

    // The link's state in words; `log` when the log is to get them too.
    using Tell = std::function<void(const QString& text, bool log)>;

    // `endpoint`: the peer as "address:port".
    LinkReport(QString endpoint, Tell tell);

    // Before the first connection.
    void waiting();
    void connected();
    // A whole packet came on this connection.
    void packet();
    // The connection ended; `otherBytes`: it brought bytes that no packet
    // could begin with. Answers how long to wait before connecting again.
    Duration ended(bool otherBytes);

    // Whether the connection brought a packet so far.
    bool broughtPackets() const { return packets_; }

private:
    enum class End { Dropped, NotAStream };

    QString endText(End end, std::uint64_t count) const;

    const QString endpoint_;
    const Tell tell_;
    bool packets_ = false;
    std::uint64_t fruitless_ = 0;
    // While true, a run of fruitless connections of the same end is only
    // counted.
    bool quiet_ = false;
    End lastEnd_ = End::Dropped;
    std::uint64_t sameEnds_ = 0;
};
