#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace core {

// Reads one HTTP/1.x response as its bytes arrive, within fixed bounds: the
// status line and headers together at most MaxHeadBytes and MaxFields
// lines, the body (plain, chunked, or up to the end of the connection) at
// most the given number of bytes. Past a bound, or at anything that is not
// HTTP, it fails at once, so a server can make it hold no more than that.
// Interim (1xx) responses are skipped.
class HttpResponseReader {
public:
    static constexpr int MaxHeadBytes = 64 * 1024;
    static constexpr int MaxFields = 100;

    enum class State { Reading, Done, Failed };

    // headOnly: the response ends with its headers (the answer to a proxy's
    // CONNECT).
    explicit HttpResponseReader(qint64 maxBodyBytes, bool headOnly = false);

    // Takes the next bytes. Once done or failed, further bytes are ignored;
    // bytes after the end of a head-only response are not used.
    State Feed(const QByteArray& bytes);
    // The peer closed the connection: that ends a body without a length.
    State Close();

    State GetState() const { return state_; }
    int Status() const { return status_; }
    // The value of the first header of that name (compared without case);
    // empty when there is none.
    QByteArray Header(const QByteArray& name) const;
    const QByteArray& Body() const { return body_; }

private:
    enum class Part { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer };

    State Fail();
    // The next line of buffer_ without its end, or false when it has not
    // arrived.
    bool TakeLine(QByteArray& line);
    bool ReadHead();
    bool StartBody();
    bool ReadBody();

    const qint64 maxBodyBytes_;
    const bool headOnly_;
    State state_ = State::Reading;
    Part part_ = Part::Head;
    QByteArray buffer_;
    // The bytes at the start of buffer_ that were searched for a line end
    // in vain: the start of a line whose end is still to come.
    int scanned_ = 0;
    int headBytes_ = 0;
    bool statusRead_ = false;
    int status_ = 0;
    QList<QPair<QByteArray, QByteArray>> headers_;
    // Body bytes still to come of a sized body or chunk; -1: up to the end
    // of the connection.
    qint64 remaining_ = -1;
    QByteArray body_;
};

}  // namespace core
