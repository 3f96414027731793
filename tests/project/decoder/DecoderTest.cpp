#include "project/decoder/CDecoder.h"

#include "framework/config/Config.h"

#include "tests/project/decoder/EncodedStream.h"
#include "tests/project/decoder/PixelLimitGuard.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestEnv.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <unistd.h>
#include <string>
#include <vector>

using orvane::test::EncodedStream;

namespace {

const std::string kDelimiter("\0\0\0\1\x09\x10", 6);

struct Output {
    std::int64_t number = -1;
    Tarnel::GImage picture;
    std::size_t bytesFed = 0;  // stream bytes given to the decoder so far
    std::size_t call = 0;      // the decode call that answered it; cuts.size() for the flush
};

// Gives the decoder the stream cut at `cuts` (payload k starts at cuts[k]
// and is numbered k), then ends the stream, and collects what comes out.
std::vector<Output> decodeCut(CDecoder& decoder, const std::string& bytes,
                              const std::vector<std::size_t>& cuts, bool endStream = true)
{
    std::vector<Output> outputs;
    std::size_t fed = 0;
    std::size_t call = 0;
    const CDecoder::PictureSink collect = [&](Tarnel::GImage& picture, std::int64_t number) {
        Output out;
        out.number = number;
        out.picture = std::move(picture);
        out.bytesFed = fed;
        out.call = call;
        outputs.push_back(std::move(out));
    };
    for (; call < cuts.size(); ++call) {
        const std::size_t end = call + 1 < cuts.size() ? cuts[call + 1] : bytes.size();
        const QByteArray payload = QByteArray::fromRawData(bytes.data() + cuts[call], int(end - cuts[call]));
        fed = end;
        const std::size_t before = outputs.size();
        const int answered = decoder.decode(std::int64_t(call), payload, collect);
        EXPECT_EQ(answered, int(outputs.size() - before));
    }
    if (endStream)
        decoder.flush(collect);
    return outputs;
}

bool makeStream(const std::string& name, const std::string& source, int frames,
                EncodedStream& stream, const orvane::test::EncodeOptions& options = {})
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        return false;
    std::string error;
    const bool made = orvane::test::makeEncodedStream(name, source, frames, stream, error, options);
    EXPECT_TRUE(made) << error;
    return made;
}

double psnrOf(const Tarnel::GImage& picture, const std::string& reference)
{
    const std::size_t pixels = std::size_t(picture.cols) * std::size_t(picture.rows);
    if (reference.size() != pixels * 4)
        return 0;
    return orvane::test::psnr(picture.data, reinterpret_cast<const unsigned char*>(reference.data()),
                              pixels);
}

// The access unit a picture came from: the one begun in the picture's
// packet (the packet holding the header of the unit's first NAL unit,
// `headerOffset` bytes into the unit) whose reference picture it matches;
// -1 when there is none, as for a damaged picture.
int matchedUnit(const Output& out, const EncodedStream& stream, const std::vector<std::size_t>& cuts,
                std::size_t headerOffset)
{
    int matched = -1;
    for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit) {
        const std::size_t header = stream.unitStarts[unit] + headerOffset;
        const std::int64_t packet =
            std::int64_t(std::upper_bound(cuts.begin(), cuts.end(), header) - cuts.begin()) - 1;
        const std::string* reference = stream.pictureOfUnit(int(unit));
        if (packet == out.number && reference && psnrOf(out.picture, *reference) > 50.0)
            matched = int(unit);
    }
    return matched;
}

// The units of the pictures, in the order they came out; each picture must
// be one of them, undamaged.
std::vector<int> unitsOf(const std::vector<Output>& outputs, const EncodedStream& stream,
                         const std::vector<std::size_t>& cuts, std::size_t headerOffset)
{
    std::vector<int> units;
    for (const Output& out : outputs) {
        units.push_back(matchedUnit(out, stream, cuts, headerOffset));
        EXPECT_GE(units.back(), 0) << "a damaged picture, numbered " << out.number;
    }
    return units;
}

std::vector<int> allUnits(const EncodedStream& stream)
{
    std::vector<int> all(stream.unitStarts.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// Payloads as a peer with a payload cap sends them: an access unit that fits
// goes whole, a larger one in pieces, each of `cap` bytes or, `evenly`, as
// few pieces of one size as the cap allows.
std::vector<std::size_t> cappedCuts(const EncodedStream& stream, std::size_t cap, bool evenly)
{
    std::vector<std::size_t> cuts;
    for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit) {
        const std::size_t size = stream.unit(unit).size();
        const std::size_t pieces = (size + cap - 1) / cap;
        const std::size_t piece = evenly ? (size + pieces - 1) / pieces : cap;
        for (std::size_t at = 0; at < size; at += piece)
            cuts.push_back(stream.unitStarts[unit] + at);
    }
    return cuts;
}

std::size_t largestUnit(const EncodedStream& stream, char type)
{
    std::size_t largest = 0;
    for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit)
        if (stream.unitTypes[unit] == type)
            largest = std::max(largest, stream.unit(unit).size());
    return largest;
}

long residentMiB()
{
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// Qt's debug lines of the decoder, caught while an instance lives.
class DebugLines {
public:
    DebugLines()
    {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) {
                lines().push_back(text.toStdString());
            });
    }
    ~DebugLines() { qInstallMessageHandler(previous_); }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> caught;
        return caught;
    }

private:
    QtMessageHandler previous_;
};

}  // namespace

struct SizeCase {
    const char* name;
    const char* source;
    // The first pictures, in display order, come out as the 960 columns
    // between the bars of a 1280x720 stream; the rest whole.
    int cutPictures;
    friend std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }
};

class DecoderSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DecoderSizes, AnswersBgraPicturesMatchingFfmpeg)
{
    const SizeCase c = GetParam();
    EncodedStream stream;
    if (!makeStream(c.name, c.source, 12, stream))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    const std::vector<Output> outputs = decodeCut(decoder, stream.bytes, stream.unitStarts);

    // Pictures held for reordering come out when the stream ends.
    EXPECT_EQ(outputs.size(), 12u);
    for (std::size_t shown = 0; shown < outputs.size(); ++shown) {
        const Output& out = outputs[shown];
        SCOPED_TRACE("picture " + std::to_string(shown) + " of packet " + std::to_string(out.number));
        const bool cut = int(shown) < c.cutPictures;
        EXPECT_EQ(out.picture.cols, cut ? 960 : stream.width);
        EXPECT_EQ(out.picture.rows, stream.height);
        EXPECT_EQ(out.picture.type, 24);
        ASSERT_NE(out.picture.count, nullptr);
        EXPECT_EQ(*out.picture.count, 1);  // each picture is held here alone
        const std::string* reference = stream.pictureOfUnit(int(out.number));
        ASSERT_NE(reference, nullptr);
        const std::string expected = cut ? orvane::test::cropColumns(*reference, stream.width, 160, 960) : *reference;
        EXPECT_GT(psnrOf(out.picture, expected), 50.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DecoderSizes,
    ::testing::Values(
        // testsrc2 is black at column 159; negated it is bright there.
        SizeCase{"hd", "testsrc2=size=1280x720:rate=25,negate", 0},
        SizeCase{"pillarboxed", "testsrc2=size=960x720:rate=25,pad=1280:720:160:0:black", 12},
        // Only bars black all over, in every channel, are bars: a 16:9
        // picture whose column 159 is red or black keeps its edges.
        SizeCase{"redcolumn", "testsrc2=size=1280x720:rate=25,drawbox=x=159:y=0:w=1:h=720:color=red:t=fill", 0},
        SizeCase{"darkcolumn", "testsrc2=size=1280x720:rate=25", 0},
        // The codec rings next to a busy 4:3 picture; its bars are still
        // bars.
        SizeCase{"noisypillarbox", "testsrc2=size=960x720:rate=25,noise=alls=100:allf=t,pad=1280:720:160:0:black",
                 12},
        // A stream stays whole once its bars showed anything: a band that
        // leaves the edge of a 16:9 stream does not make it cut, and a
        // label that appears in the bars of a 4:3 one ends its cut.
        SizeCase{"redbandfirst",
                 "color=c=gray:size=1280x720:rate=25[bg];color=c=red:size=40x720:rate=25[band];"
                 "[bg][band]overlay=x=if(lt(n\\,6)\\,140\\,400):y=0",
                 0},
        SizeCase{"labelinbarlater",
                 "testsrc2=size=960x720:rate=25,pad=1280:720:160:0:black,"
                 "drawbox=x=100:y=600:w=120:h=40:color=white:t=fill:enable=gte(n\\,6)",
                 6},
        // A 16:9 stream that opens dark, or on a logo on black, is cut
        // only until its first picture that fills the bars.
        SizeCase{"blackfirst",
                 "testsrc2=size=1280x720:rate=25,negate,"
                 "drawbox=x=0:y=0:w=1280:h=720:color=black:t=fill:enable=lt(n\\,3)",
                 3},
        SizeCase{"splash",
                 "testsrc2=size=1280x720:rate=25,negate,"
                 "drawbox=x=0:y=0:w=1280:h=720:color=black:t=fill:enable=lt(n\\,5),"
                 "drawbox=x=540:y=260:w=200:h=200:color=white:t=fill:enable=lt(n\\,5)",
                 5},
        SizeCase{"fullhd", "testsrc2=size=1920x1080:rate=25", 0},
        // The scaler writes whole blocks of pixels: past the last row of a
        // narrow odd width lies the picture's reference count.
        SizeCase{"oddwidth", "testsrc2=size=46x30:rate=25", 0}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

enum class Cut { UnitPerPayload, ThreeUnitsPerPayload, DelimiterAtTheEnd, FixedPieces };

std::string cutName(const ::testing::TestParamInfo<Cut>& info)
{
    static const char* const names[] = {"UnitPerPayload", "ThreeUnitsPerPayload",
                                        "DelimiterAtTheEnd", "FixedPieces"};
    return names[int(info.param)];
}

std::ostream& operator<<(std::ostream& out, Cut cut)
{
    return out << cutName(::testing::TestParamInfo<Cut>(cut, 0));
}

class DecoderPictureNumbers : public ::testing::TestWithParam<Cut> {};

// Every picture must carry the number of the packet in which its access unit
// began, whatever the cut, through B-frame reordering; every picture comes
// out once, none is lost, and none lags far behind what was sent.
TEST_P(DecoderPictureNumbers, PairPicturesWithThePacketTheyBeganIn)
{
    EncodedStream stream;
    if (!makeStream("numbers", "testsrc2=size=320x240:rate=25", 48, stream))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    // A peer of this kind writes every delimiter as 09 10; ffmpeg writes the
    // picture type there, which decoders ignore.
    for (std::size_t start : stream.unitStarts)
        stream.bytes[start + 5] = '\x10';

    std::vector<std::size_t> cuts;
    switch (GetParam()) {
    case Cut::UnitPerPayload:
        cuts = stream.unitStarts;
        break;
    case Cut::ThreeUnitsPerPayload:
        for (std::size_t i = 0; i < stream.unitStarts.size(); i += 3)
            cuts.push_back(stream.unitStarts[i]);
        break;
    case Cut::DelimiterAtTheEnd:
        // Each payload ends with the delimiter of the next unit.
        cuts.push_back(0);
        for (std::size_t i = 1; i < stream.unitStarts.size(); ++i)
            cuts.push_back(stream.unitStarts[i] + kDelimiter.size());
        break;
    case Cut::FixedPieces:
        for (std::size_t at = 0; at < stream.bytes.size(); at += 1000)
            cuts.push_back(at);
        break;
    }

    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    const std::vector<Output> outputs = decodeCut(decoder, stream.bytes, cuts);
    ASSERT_GE(outputs.size(), std::min<std::size_t>(cuts.size(), 48) / 3);

    std::vector<int> unitsSeen;
    for (const Output& out : outputs) {
        SCOPED_TRACE("picture numbered " + std::to_string(out.number));
        // The first NAL unit after the delimiter; x264 writes 4-byte start
        // codes.
        const int matched = matchedUnit(out, stream, cuts, kDelimiter.size() + 4);
        ASSERT_GE(matched, 0) << "no unit begun in that packet holds this picture";
        unitsSeen.push_back(matched);
        const int unitsFed = int(std::upper_bound(stream.unitStarts.begin(),
                                                  stream.unitStarts.end(), out.bytesFed - 1) -
                                 stream.unitStarts.begin());
        // Reordering holds up to four units here, three units may share a
        // payload, and a unit may wait for the next one.
        if (out.call < cuts.size()) {
            EXPECT_LE(unitsFed - 1 - matched, 8) << "the answered picture lags behind";
        }
    }
    std::sort(unitsSeen.begin(), unitsSeen.end());
    EXPECT_EQ(std::adjacent_find(unitsSeen.begin(), unitsSeen.end()), unitsSeen.end())
        << "a picture was answered twice";
    EXPECT_EQ(outputs.size(), stream.pictures.size()) << "pictures lost";
}

INSTANTIATE_TEST_SUITE_P(Cuts, DecoderPictureNumbers,
                         ::testing::Values(Cut::UnitPerPayload, Cut::ThreeUnitsPerPayload,
                                           Cut::DelimiterAtTheEnd, Cut::FixedPieces),
                         cutName);

// x264 output as a peer with a payload cap sends it: pictures up to the
// largest P picture whole, larger ones (the I pictures) cut at that size.
// Every picture comes out, each one ffmpeg's own decoding of its unit.
TEST(Decoder, DecodesACappedStreamWhole)
{
    EncodedStream stream;
    orvane::test::EncodeOptions options;
    options.keyInterval = 12;
    if (!makeStream("capped", "testsrc2=size=320x240:rate=25", 48, stream, options))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    orvane::test::LogLines log;
    const std::vector<std::size_t> cuts = cappedCuts(stream, largestUnit(stream, 'P'), false);
    ASSERT_GT(cuts.size(), stream.unitStarts.size()) << "no picture was cut";

    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    std::vector<int> units = unitsOf(decodeCut(decoder, stream.bytes, cuts), stream, cuts, kDelimiter.size() + 4);
    std::sort(units.begin(), units.end());
    EXPECT_EQ(units, allUnits(stream)) << "every picture once";
    EXPECT_TRUE(log.lines().empty());
}

// A peer that cuts large pictures into equal pieces, smaller than whole
// pictures it sent before: the first piece of the first cut picture looks
// like a whole unit. That picture and those that refer to it never come
// out, up to the next IDR picture; from then on every picture does, and the
// log says once that pictures wait.
TEST(Decoder, LeavesOutACutPictureAndItsDependantsUntilTheNextIdrPicture)
{
    EncodedStream stream;
    orvane::test::EncodeOptions options;
    options.keyInterval = 12;
    options.bFrames = 0;
    if (!makeStream("halved", "testsrc2=size=320x240:rate=25", 48, stream, options))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    orvane::test::LogLines log;
    const std::size_t cap = largestUnit(stream, 'P');
    const std::vector<std::size_t> cuts = cappedCuts(stream, cap, true);
    // The first I picture after the first one, and the next.
    const auto nextI = [&](std::size_t from) {
        return std::size_t(std::find(stream.unitTypes.begin() + std::ptrdiff_t(from), stream.unitTypes.end(), 'I') -
                           stream.unitTypes.begin());
    };
    const std::size_t cutPicture = nextI(1);
    const std::size_t recovery = nextI(cutPicture + 1);
    ASSERT_LT(recovery, stream.unitStarts.size());
    ASSERT_GT(stream.unit(cutPicture).size(), cap);

    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    const std::vector<int> units =
        unitsOf(decodeCut(decoder, stream.bytes, cuts), stream, cuts, kDelimiter.size() + 4);
    std::vector<int> expected;
    for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit)
        if (unit < cutPicture || unit >= recovery)
            expected.push_back(int(unit));
    EXPECT_EQ(units, expected);
    EXPECT_EQ(log.count("The live H.264 stream cut a picture at the end of a packet: from now on each picture "
                        "waits until the next one begins, and pictures that refer to the cut one are left out "
                        "until the next key picture."),
              1);
}

// Without delimiters a unit ends only where the next one begins with a
// parameter set, an SEI message or the first slice of the next picture.
TEST(Decoder, DecodesAStreamWithoutDelimiters)
{
    EncodedStream stream;
    orvane::test::EncodeOptions options;
    options.delimiters = false;
    if (!makeStream("plain", "testsrc2=size=320x240:rate=25", 48, stream, options))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    std::vector<std::size_t> pieces;
    for (std::size_t at = 0; at < stream.bytes.size(); at += 1000)
        pieces.push_back(at);
    const struct {
        const char* name;
        std::vector<std::size_t> cuts;
    } cases[] = {{"a unit per payload", stream.unitStarts}, {"pieces of 1000 bytes", pieces}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDecoder decoder;
        ASSERT_TRUE(decoder.prepare());
        std::vector<int> units = unitsOf(decodeCut(decoder, stream.bytes, c.cuts), stream, c.cuts, 4);
        std::sort(units.begin(), units.end());
        EXPECT_EQ(units, allUnits(stream));
    }
}

TEST(Decoder, PreparesItselfOnFirstUseAndSaysSo)
{
    EncodedStream stream;
    if (!makeStream("lazy", "testsrc2=size=160x120:rate=25", 12, stream))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    DebugLines debug;
    CDecoder decoder;
    const std::vector<Output> outputs = decodeCut(decoder, stream.bytes, stream.unitStarts);
    EXPECT_EQ(DebugLines::lines(), std::vector<std::string>{"m_pCodecCtx == NULL"});
    ASSERT_FALSE(outputs.empty());
    EXPECT_GT(psnrOf(outputs.back().picture, *stream.pictureOfUnit(int(outputs.back().number))),
              50.0);
}

// A stream above the pixel limit gives no picture and says so once, in the
// same words as a JPEG or raw picture: just above it, the decoder allocates
// the picture and it is refused; far above it, the decoder itself refuses to.
TEST(Decoder, RefusesPicturesAboveThePixelLimitAndSaysSoOnce)
{
    const struct {
        const char* name;
        const char* source;
        int width, height, limit;
    } cases[] = {
        {"just above", "testsrc2=size=160x120:rate=25", 160, 120, 160 * 120 - 1},
        {"far above", "testsrc2=size=1920x1080:rate=25", 1920, 1080, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedStream stream;
        if (!makeStream("limited", c.source, 6, stream))
            GTEST_SKIP() << "needs ffmpeg with libx264";
        orvane::test::PixelLimitGuard limit(c.limit);
        {
            orvane::test::LogLines log;
            CDecoder refusing;
            EXPECT_TRUE(decodeCut(refusing, stream.bytes, stream.unitStarts).empty());
            EXPECT_EQ(log.count("Picture not decoded: H.264 stream states " + std::to_string(c.width) + " x " +
                                std::to_string(c.height) + " pixels, more than Dataset.MaxPixels (" +
                                std::to_string(c.limit) + ")"),
                      1);
        }
        limit.set(c.width * c.height);
        CDecoder allowing;
        EXPECT_EQ(decodeCut(allowing, stream.bytes, stream.unitStarts).size(), stream.pictures.size());
    }
}

// Each part has the byte size of the others (1280x720, turned 720x1280, then
// 1280x720 in 4:4:4): the conversion must follow the geometry and the pixel
// format, not only the size of the pixel buffer.
TEST(Decoder, FollowsChangesOfPictureGeometryAndFormatWithinTheStream)
{
    struct Part {
        const char* name;
        const char* source;
        const char* format;
    };
    const Part parts[] = {
        {"wide", "testsrc2=size=1280x720:rate=25,negate", "yuv420p"},
        {"tall", "testsrc2=size=720x1280:rate=25,negate", "yuv420p"},
        {"full", "testsrc2=size=1280x720:rate=25,negate", "yuv444p"},
    };
    std::vector<EncodedStream> streams(std::size(parts));
    std::string bytes;
    std::vector<std::size_t> cuts;
    std::vector<std::pair<std::size_t, int>> partAndUnit;
    for (std::size_t p = 0; p < std::size(parts); ++p) {
        orvane::test::EncodeOptions options;
        options.pixelFormat = parts[p].format;
        if (!makeStream(parts[p].name, parts[p].source, 10, streams[p], options))
            GTEST_SKIP() << "needs ffmpeg with libx264";
        for (std::size_t unit = 0; unit < streams[p].unitStarts.size(); ++unit) {
            cuts.push_back(bytes.size() + streams[p].unitStarts[unit]);
            partAndUnit.emplace_back(p, int(unit));
        }
        bytes += streams[p].bytes;
    }

    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    const std::vector<Output> outputs = decodeCut(decoder, bytes, cuts);
    std::vector<bool> partSeen(std::size(parts), false);
    for (const Output& out : outputs) {
        const auto [part, unit] = partAndUnit.at(std::size_t(out.number));
        SCOPED_TRACE(std::string(parts[part].name) + " unit " + std::to_string(unit));
        const EncodedStream& stream = streams[part];
        EXPECT_EQ(out.picture.cols, stream.width);
        EXPECT_EQ(out.picture.rows, stream.height);
        const std::string* reference = stream.pictureOfUnit(unit);
        ASSERT_NE(reference, nullptr);
        EXPECT_GT(psnrOf(out.picture, *reference), 50.0);
        partSeen[part] = true;
    }
    EXPECT_EQ(partSeen, std::vector<bool>(std::size(parts), true));
}

// Bytes with no start code would have the parser gather them for ever:
// past 64 MiB they are dropped. Junk before a stream does not count as the
// start of its first picture.
TEST(Decoder, StaysBoundedOnEndlessJunkAndRecovers)
{
    EncodedStream stream;
    if (!makeStream("recover", "testsrc2=size=160x120:rate=25", 12, stream))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    const std::size_t junkPackets = 320;
    const std::string junk(std::size_t(1) << 20, '\xff');

    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    std::vector<Output> outputs;
    const CDecoder::PictureSink collect = [&](Tarnel::GImage& picture, std::int64_t number) {
        Output out;
        out.number = number;
        out.picture = std::move(picture);
        outputs.push_back(std::move(out));
    };
    const long before = residentMiB();
    for (std::size_t k = 0; k < junkPackets; ++k) {
        ASSERT_EQ(decoder.decode(std::int64_t(k), QByteArray::fromRawData(junk.data(), int(junk.size())),
                                 collect),
                  0);
    }
    // The sanitizer's quarantine keeps freed blocks, so only a plain build
    // shows what the decoder holds.
    if (!orvane::test::kSanitizerKeepsFreedMemory) {
        EXPECT_LT(residentMiB() - before, 160) << "MiB held after 320 MiB of junk";
    }

    for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit) {
        const std::string bytes = stream.unit(unit);
        decoder.decode(std::int64_t(junkPackets + unit), QByteArray(bytes.data(), int(bytes.size())), collect);
    }
    decoder.flush(collect);
    EXPECT_EQ(outputs.size(), stream.pictures.size());
    for (const Output& out : outputs) {
        const std::string* reference = stream.pictureOfUnit(int(out.number) - int(junkPackets));
        ASSERT_NE(reference, nullptr) << "picture numbered " << out.number;
        EXPECT_GT(psnrOf(out.picture, *reference), 50.0);
    }
}

// A live camera's encoder sends no B frames. Once the decoder has seen that
// each payload ends an access unit, each picture must come out of the very
// call that brought its unit: no parser waiting for the next unit, no frame
// threads holding pictures back. When the stream ends, the decoder gives up
// what it still holds and decodes the next stream from its start.
TEST(Decoder, AnswersEachPictureWithItsOwnUnitAndLosesNoneAtTheEnd)
{
    EncodedStream stream;
    orvane::test::EncodeOptions options;
    options.bFrames = 0;
    if (!makeStream("lowdelay", "testsrc2=size=640x360:rate=10", 20, stream, options))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("stream " + std::to_string(round + 1));
        const std::vector<Output> outputs = decodeCut(decoder, stream.bytes, stream.unitStarts);
        ASSERT_EQ(outputs.size(), stream.pictures.size());
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const Output& out = outputs[i];
            SCOPED_TRACE("picture " + std::to_string(i));
            EXPECT_EQ(out.number, std::int64_t(i));
            EXPECT_GT(psnrOf(out.picture, stream.pictures[i]), 50.0);
            // The first units wait for the next one until the peer's habit
            // is clear.
            if (i >= std::size_t(orvane::decoder::AccessUnitSplitter::kConfirmations)) {
                EXPECT_EQ(out.call, i) << "answered late";
            }
        }
    }
}

// A peer with a payload cap sends each picture in full payloads and a
// shorter last one. Once that habit is clear, each picture must come out of
// the call that brought its last piece, whole.
TEST(Decoder, AnswersEachCappedPictureWithItsLastPiece)
{
    EncodedStream stream;
    orvane::test::EncodeOptions options;
    options.bFrames = 0;
    if (!makeStream("cap1400", "testsrc2=size=640x360:rate=10", 20, stream, options))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    const std::vector<std::size_t> cuts = cappedCuts(stream, 1400, false);
    ASSERT_GT(cuts.size(), 2 * stream.unitStarts.size()) << "pictures of several pieces";
    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    const std::vector<Output> outputs = decodeCut(decoder, stream.bytes, cuts);
    EXPECT_EQ(unitsOf(outputs, stream, cuts, kDelimiter.size() + 4), allUnits(stream));
    for (std::size_t i = std::size_t(orvane::decoder::AccessUnitSplitter::kConfirmations); i < outputs.size(); ++i) {
        const std::size_t end = i + 1 < stream.unitStarts.size() ? stream.unitStarts[i + 1] : stream.bytes.size();
        const std::size_t lastPiece = std::size_t(std::lower_bound(cuts.begin(), cuts.end(), end) - cuts.begin()) - 1;
        EXPECT_EQ(outputs[i].call, lastPiece) << "picture " << i << " answered late";
    }
}

// The receive thread must answer a stop request whatever one payload holds:
// the decoder reads the request before each access unit and drops the rest
// of the payload. Stopped from within the first picture's hand-over, no
// later unit of that payload is decoded; the next payload starts afresh.
TEST(Decoder, StopsWithinAPayloadWhenAskedAndStartsAfreshAfter)
{
    EncodedStream stream;
    orvane::test::EncodeOptions options;
    options.bFrames = 0;
    if (!makeStream("stopped", "testsrc2=size=64x64:rate=25", 30, stream, options))
        GTEST_SKIP() << "needs ffmpeg with libx264";
    std::atomic<bool> stop{false};
    CDecoder decoder;
    ASSERT_TRUE(decoder.prepare());
    decoder.setStopRequest(&stop);
    const QByteArray whole(stream.bytes.data(), int(stream.bytes.size()));
    int pictures = 0;
    EXPECT_EQ(decoder.decode(0, whole,
                             [&](Tarnel::GImage&, std::int64_t) {
                                 ++pictures;
                                 stop = true;
                             }),
              1);
    EXPECT_EQ(pictures, 1);

    stop = false;
    const std::vector<Output> outputs = decodeCut(decoder, stream.bytes, stream.unitStarts);
    EXPECT_EQ(outputs.size(), stream.pictures.size());
}

// A flood of broken units, each a delimiter and a one-byte key slice: the
// decoder says its errors a line a second with their count, and FFmpeg's
// own lines are held to that pace too.
TEST(Decoder, CountsDecodingErrorsInsteadOfWritingALineForEach)
{
    const std::string broken("\0\0\0\1\x09\x10\0\0\1\x65", 10);
    std::string flood;
    for (int k = 0; k < 20000; ++k)
        flood += broken;
    DebugLines debug;
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    {
        CDecoder decoder;
        ASSERT_TRUE(decoder.prepare());
        decoder.decode(0, QByteArray(flood.data(), int(flood.size())), [](Tarnel::GImage&, std::int64_t) {});
        decoder.flush([](Tarnel::GImage&, std::int64_t) {});
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    const std::string err = testing::internal::GetCapturedStderr();
    // A line at once, one a second after it, one with the rest at the end.
    const long bound = 2 + long(seconds.count());
    std::uint64_t told = 0;
    long lines = 0;
    for (const std::string& line : DebugLines::lines()) {
        if (line.rfind("Error while decoding frame.", 0) != 0)
            continue;
        ++lines;
        unsigned long long count = 1;
        std::sscanf(line.c_str(), "Error while decoding frame. (%llu", &count);
        told += count;
    }
    EXPECT_LE(lines, bound);
    EXPECT_GE(told, 19999u) << "every broken unit but the last, which waits for the next one, is counted";
    long ffmpegLines = 0;
    for (std::size_t at = err.find("[h264 @"); at != std::string::npos; at = err.find("[h264 @", at + 1))
        ++ffmpegLines;
    EXPECT_LE(ffmpegLines, 2 * bound) << err.substr(0, 2000);
}

// Joined between key pictures, a stream gives no picture before the next key
// picture or recovery point, just as ffmpeg decodes it; how many pictures
// were skipped is said once.
TEST(Decoder, SaysOnceHowManyPicturesAJoinSkipped)
{
    const struct {
        const char* name;
        bool intraRefresh;
        int join;  // the first unit sent
    } cases[] = {
        {"between key pictures", false, 5},
        {"at a key picture", false, 12},
        {"into an intra refresh", true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedStream stream;
        orvane::test::EncodeOptions options;
        options.bFrames = 0;
        options.keyInterval = 12;
        options.intraRefresh = c.intraRefresh;
        if (!makeStream("joined", "testsrc2=size=160x120:rate=25", 36, stream, options))
            GTEST_SKIP() << "needs ffmpeg with libx264";
        const std::size_t offset = stream.unitStarts[std::size_t(c.join)];
        const std::string tail = stream.bytes.substr(offset);
        const std::string path = orvane::test::tempDir() + "/joined.h264";
        orvane::test::writeFile(path, tail);
        const std::string count =
            "ffprobe -v error -count_frames -show_entries stream=nb_read_frames -of csv=p=0 '" + path + "'";
        const int decodedByFfmpeg = std::atoi(orvane::test::runCommand(count).output.c_str());
        const int skipped = int(stream.unitStarts.size()) - c.join - decodedByFfmpeg;
        ASSERT_GE(skipped, 0);
        std::vector<std::size_t> cuts;
        for (std::size_t unit = std::size_t(c.join); unit < stream.unitStarts.size(); ++unit)
            cuts.push_back(stream.unitStarts[unit] - offset);

        orvane::test::LogLines log;
        CDecoder decoder;
        ASSERT_TRUE(decoder.prepare());
        EXPECT_EQ(int(decodeCut(decoder, tail, cuts).size()), decodedByFfmpeg);
        const std::vector<std::string> told = log.containing("skipped while waiting for a key picture");
        if (skipped == 0) {
            EXPECT_TRUE(told.empty());
        } else {
            EXPECT_EQ(told, std::vector<std::string>{std::to_string(skipped) +
                                                     " pictures of the live H.264 stream were skipped while waiting "
                                                     "for a key picture."});
        }
    }
}
