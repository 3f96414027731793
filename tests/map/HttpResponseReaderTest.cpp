// The bounded reader of the tile fetcher's HTTP answers, fed each answer
// whole and in every split of it into two pieces, as a connection may
// deliver it.

#include "map/core/HttpResponseReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::HttpResponseReader;
using State = core::HttpResponseReader::State;

namespace {

// The largest body the reader may accept. The table depends on it: 65, or 41 in hexadecimal, is
// the first size past it.
constexpr qint64 kLimit = 64;

// One answer and what the reader must make of it. The status and body are compared only when the
// state is not Failed, so failing cases fill them with 0 and nothing.
struct Answer {
    const char* name;
    QByteArray bytes;
    bool closed;  // the server closes the connection after the bytes
    State state;
    int status;
    QByteArray body;
    // Tells the reader that the answer ends with its head, as for a proxy's reply to a tunnel
    // request, where the bytes that follow belong to the tunnel.
    bool headOnly = false;
};

void PrintTo(const Answer& answer, std::ostream* os)
{
    *os << answer.name;
}

// Gives header lines without the empty line that ends a head; the caller adds that.
QByteArray fields(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "X-" + QByteArray::number(i) + ": v\r\n";
    return lines;
}

class ReadingAnswers : public ::testing::TestWithParam<Answer> {};

TEST_P(ReadingAnswers, GiveTheSameResultHoweverTheBytesArrive)
{
    const Answer& a = GetParam();
    // Both ends are included, so an empty first piece and an empty second piece are tried as well.
    // An answer of n bytes is read n + 1 times, each time by a new reader, since a reader keeps
    // its state between feeds.
    for (int split = 0; split <= a.bytes.size(); ++split) {
        SCOPED_TRACE(split);
        HttpResponseReader reader(kLimit, a.headOnly);
        // fromRawData does not copy. The bytes belong to the test parameter, which outlives the
        // reader.
        reader.Feed(QByteArray::fromRawData(a.bytes.constData(), split));
        reader.Feed(QByteArray::fromRawData(a.bytes.constData() + split, a.bytes.size() - split));
        // Close() may settle the result: it completes a body without a stated length but fails one
        // that is still short of its length. Without a close, the bytes alone must have decided
        // the state.
        const State state = a.closed ? reader.Close() : reader.GetState();
        ASSERT_EQ(state, a.state);
        if (state == State::Failed) {
            // What arrived before the failure must not be handed out, such as the "hel" of a body
            // announced with five bytes.
            EXPECT_TRUE(reader.Body().isEmpty());
            continue;
        }
        EXPECT_EQ(reader.Status(), a.status);
        EXPECT_EQ(reader.Body(), a.body);
    }
}

// Chunk sizes are hexadecimal. In "Chunked" the extension after 5 is ignored, 5 and 3 bytes join
// to "hello, w", and the size 0 and a trailer end it. In "ChunksPastTheLimit" 20 is 32 bytes and
// 21 is 33, together 65, so the second size line alone fails the answer before its data comes.
// "LengthPastTheLimit" likewise fails on the head, with no body sent. An interim 100 is skipped
// for the answer after it, and a 204 is done without a length.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReadingAnswers,
    ::testing::Values(
        Answer{"Sized", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, State::Done, 200, "hello"},
        Answer{"SizedWithMoreAfter", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokAND MORE", false, State::Done, 200,
               "ok"},
        Answer{"Chunked",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n3\r\n, w\r\n0\r\nT: t\r\n\r\n",
               false, State::Done, 200, "hello, w"},
        Answer{"UpToTheClose", "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n\r\nuntil the end", true, State::Done,
               200, "until the end"},
        Answer{"InterimThenAnswer", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc",
               false, State::Done, 404, "abc"},
        Answer{"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Done, 204, ""},
        Answer{"BareLineEnds", "HTTP/1.1 200 OK\nX-A: b\nContent-Length: 2\n\nok", false, State::Done, 200, "ok"},
        Answer{"TunnelOpened", "HTTP/1.1 200 Connection established\r\n\r\n\x16\x03", false, State::Done, 200, "",
               true},
        Answer{"ExactlyTheLimit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(kLimit, 'b'), true, State::Done, 200,
               QByteArray(kLimit, 'b')},
        Answer{"NoHttp", "<html><body>Sign in</body></html>\r\n\r\n", false, State::Failed, 0, ""},
        Answer{"BadStatus", "HTTP/1.1 2x0 OK\r\n\r\n", false, State::Failed, 0, ""},
        Answer{"StatusOutOfRange", "HTTP/1.1 000 OK\r\nContent-Length: 2\r\n\r\nok", false, State::Failed, 0, ""},
        Answer{"FieldWithoutColon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, State::Failed, 0, ""},
        Answer{"TooManyFields", "HTTP/1.1 200 OK\r\n" + fields(HttpResponseReader::MaxFields + 1) + "\r\n", false,
               State::Failed, 0, ""},
        Answer{"HeadTooLarge", "HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpResponseReader::MaxHeadBytes, 'h'), false,
               State::Failed, 0, ""},
        Answer{"LengthPastTheLimit", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", false, State::Failed, 0, ""},
        Answer{"LengthNoNumber", "HTTP/1.1 200 OK\r\nContent-Length: 1e3\r\n\r\n", false, State::Failed, 0, ""},
        Answer{"UnframedPastTheLimit", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(kLimit + 1, 'b'), true, State::Failed, 0,
               ""},
        Answer{"ChunkPastTheLimit", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n", false,
               State::Failed, 0, ""},
        Answer{"ChunksPastTheLimit",
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n20\r\n" + QByteArray(32, 'a') + "\r\n21\r\n",
               false, State::Failed, 0, ""},
        Answer{"ChunkSizeNoNumber", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
               State::Failed, 0, ""},
        Answer{"ChunkWithoutItsEnd", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nokX\r\n", false,
               State::Failed, 0, ""},
        Answer{"UnknownCoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, State::Failed, 0, ""},
        Answer{"ClosedBeforeTheEnd", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel", true, State::Failed, 0, ""},
        Answer{"ClosedInTheHead", "HTTP/1.1 200 OK\r\nContent-Le", true, State::Failed, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A flood of header bytes without a line end is refused as soon as it is
// past the bound, not when it ends.
TEST(HttpResponseReader, AHeadWithoutEndIsRefusedAtItsBound)
{
    HttpResponseReader reader(kLimit);
    reader.Feed("HTTP/1.1 200 OK\r\nX: ");
    int fed = 0;
    // The second condition ends the loop even if the reader never refuses, so such an error shows
    // as a failed check and not as a test that hangs.
    while (reader.GetState() == State::Reading && fed < 10 * HttpResponseReader::MaxHeadBytes) {
        reader.Feed(QByteArray(1000, 'h'));
        fed += 1000;
    }
    EXPECT_EQ(reader.GetState(), State::Failed);
    // The pieces are 1000 bytes, so the one that crosses the bound may overshoot by up to that
    // much, but no further piece may be accepted.
    EXPECT_LE(fed, HttpResponseReader::MaxHeadBytes + 1000);
}

}  // namespace
