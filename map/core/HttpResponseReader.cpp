/*
 * Parses a response incrementally. Feed appends to buffer_ and loops: part_ selects ReadHead or
 * ReadBody, which consume what has arrived, until the response is complete, broken or short of
 * bytes. The head leads through StartBody to Body, or to a cycle of ChunkSize, ChunkData and
 * ChunkEnd that a zero chunk ends in Trailer. The read methods return false for a broken response,
 * which Feed turns into Failed, and true both for progress and for a wait. Close settles a
 * response whose connection ended.
 */
#include "map/core/HttpResponseReader.h"

#include <algorithm>

namespace core {

namespace {

constexpr int kMaxChunkLine = 1024;

bool allDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

HttpResponseReader::HttpResponseReader(qint64 maxBodyBytes, bool headOnly)
    : maxBodyBytes_(maxBodyBytes), headOnly_(headOnly)
{
}

// Drops the buffered bytes and the partial body, while the status and headers read so far stay. It
// returns the state so that callers can end with it directly.
HttpResponseReader::State HttpResponseReader::Fail()
{
    state_ = State::Failed;
    buffer_.clear();
    scanned_ = 0;
    body_.clear();
    return state_;
}

QByteArray HttpResponseReader::Header(const QByteArray& name) const
{
    for (const auto& field : headers_) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return {};
}

bool HttpResponseReader::TakeLine(QByteArray& line)
{
    // A line that arrives in many pieces is searched once, not again with
    // every piece.
    const int end = buffer_.indexOf('\n', scanned_);
    if (end < 0) {
        scanned_ = buffer_.size();
        return false;
    }
    line = buffer_.left(end);
    // A line may end in CR LF or in a bare LF.
    if (line.endsWith('\r'))
        line.chop(1);
    buffer_.remove(0, end + 1);
    // The index counted from the old start of buffer_, which has just been removed.
    scanned_ = 0;
    return true;
}

HttpResponseReader::State HttpResponseReader::Feed(const QByteArray& bytes)
{
    if (state_ != State::Reading)
        return state_;
    buffer_ += bytes;
    for (;;) {
        const int before = buffer_.size();
        const Part part = part_;
        const bool head = part_ == Part::Head || part_ == Part::Trailer;
        if (!(head ? ReadHead() : ReadBody()))
            return Fail();
        if (state_ != State::Reading)
            return state_;
        // A line of the head that has not ended yet counts too.
        if ((part_ == Part::Head || part_ == Part::Trailer) && headBytes_ + buffer_.size() > MaxHeadBytes)
            return Fail();
        // Nothing was consumed and the part did not change, so another pass would do the same:
        // wait for more bytes. A changed part alone is worth a pass, since the next part may
        // already be in buffer_.
        if (buffer_.size() == before && part_ == part)
            return state_;
    }
}

HttpResponseReader::State HttpResponseReader::Close()
{
    if (state_ != State::Reading)
        return state_;
    // remaining_ is also -1 while the head is being read, so the part has to be checked too. A
    // sized body or chunk cut short fails.
    if (part_ == Part::Body && remaining_ < 0) {
        state_ = State::Done;
        return state_;
    }
    return Fail();
}

// The status line and the header lines up to the empty line; also the
// trailer lines after the last chunk.
bool HttpResponseReader::ReadHead()
{
    QByteArray line;
    while (TakeLine(line)) {
        // The 2 stands for the CR LF that TakeLine removed. The sum is not reset, so interim
        // heads, the final head and the trailer share one bound.
        headBytes_ += line.size() + 2;
        if (headBytes_ > MaxHeadBytes)
            return false;
        // Trailer lines count towards the bound but are not stored.
        if (part_ == Part::Trailer) {
            if (line.isEmpty()) {
                state_ = State::Done;
                return true;
            }
            continue;
        }
        if (!statusRead_) {
            // "HTTP/1.1 200 OK"
            if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ')
                return false;
            const QByteArray code = line.mid(9, 3);
            if (!allDigits(code) || (line.size() > 12 && line.at(12) != ' '))
                return false;
            status_ = code.toInt();
            if (status_ < 100 || status_ > 599)
                return false;
            statusRead_ = true;
            continue;
        }
        if (!line.isEmpty()) {
            if (headers_.size() >= MaxFields)
                return false;
            const int colon = line.indexOf(':');
            // Rejects a line without a colon (-1) as well as one with an empty name (0).
            if (colon <= 0)
                return false;
            headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            continue;
        }
        // The end of the head. An interim response is followed by the real
        // one.
        if (status_ >= 100 && status_ < 200 && status_ != 101) {
            statusRead_ = false;
            headers_.clear();
            continue;
        }
        // Return even if more lines are buffered: they belong to the body now, and Feed passes
        // them to ReadBody.
        return StartBody();
    }
    return true;
}

bool HttpResponseReader::StartBody()
{
    if (headOnly_ || status_ == 204 || status_ == 304 || (status_ >= 100 && status_ < 200)) {
        state_ = State::Done;
        return true;
    }
    // Looked at before Content-Length, so a chunked response that also carries a length is read by
    // its chunks.
    const QByteArray coding = Header("Transfer-Encoding").toLower();
    if (!coding.isEmpty()) {
        // Only chunked is spoken; it must be the last coding.
        if (!coding.endsWith("chunked"))
            return false;
        part_ = Part::ChunkSize;
        return true;
    }
    const QByteArray length = Header("Content-Length");
    if (length.isEmpty()) {
        part_ = Part::Body;
        remaining_ = -1;
        return true;
    }
    bool ok = false;
    const qint64 size = length.toLongLong(&ok);
    // toLongLong also accepts a sign, so "+5" is turned away by allDigits; ok catches a number too
    // large for 64 bits.
    if (!allDigits(length) || !ok || size > maxBodyBytes_)
        return false;
    part_ = Part::Body;
    remaining_ = size;
    if (size == 0)
        state_ = State::Done;
    return true;
}

bool HttpResponseReader::ReadBody()
{
    switch (part_) {
    case Part::Body:
    case Part::ChunkData: {
        // With 10 bytes remaining and 4 buffered, 4 are taken and 6 remain. A body without a
        // length takes whatever is there.
        const qint64 take = remaining_ < 0 ? buffer_.size() : std::min<qint64>(remaining_, buffer_.size());
        if (body_.size() + take > maxBodyBytes_)
            return false;
        body_.append(buffer_.constData(), int(take));
        buffer_.remove(0, int(take));
        // The count stays negative, so only Close can finish this body.
        if (remaining_ < 0)
            return true;
        remaining_ -= take;
        if (remaining_ > 0)
            return true;
        if (part_ == Part::Body)
            state_ = State::Done;
        else
            part_ = Part::ChunkEnd;
        return true;
    }
    case Part::ChunkSize: {
        QByteArray line;
        // The line has not ended yet; waiting is fine only while it stays within the limit.
        if (!TakeLine(line))
            return buffer_.size() <= kMaxChunkLine;
        if (line.size() > kMaxChunkLine)
            return false;
        const int extension = line.indexOf(';');
        // The size is hexadecimal and an extension is ignored: "1a;x=y" gives 26 bytes.
        const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = false;
        const qint64 size = digits.toLongLong(&ok, 16);
        if (!ok || digits.isEmpty() || size < 0 || body_.size() + size > maxBodyBytes_)
            return false;
        if (size == 0) {
            part_ = Part::Trailer;
            return true;
        }
        remaining_ = size;
        part_ = Part::ChunkData;
        return true;
    }
    case Part::ChunkEnd: {
        // Wait until the line end after the data can be judged: two bytes for CR LF, or a single
        // LF. Two bytes without a line end, or with text before it, mean that the data did not
        // match its announced size.
        if (buffer_.size() < 2 && !(buffer_.size() == 1 && buffer_.at(0) == '\n'))
            return true;
        QByteArray line;
        if (!TakeLine(line) || !line.isEmpty())
            return false;
        part_ = Part::ChunkSize;
        return true;
    }
    case Part::Head:
    case Part::Trailer:
        break;
    }
    return false;
}

}  // namespace core
