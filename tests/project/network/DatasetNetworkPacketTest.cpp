// What one packet becomes: the picture of each payload kind, the frame's
// record, its camera and its id.

#include "framework/config/Config.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/DatasetNetwork.h"
#include "tests/project/decoder/EncodedStream.h"
#include "tests/project/decoder/PixelLimitGuard.h"
#include "tests/project/frame/ClaimedSizeJpeg.h"
#include "tests/project/network/FrameCollector.h"
#include "tests/project/network/LoopbackPeer.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestEnv.h"
#include "tests/support/decodes/CraftedJpegs.h"
#include "tools/framesender/FramePacketWriter.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace fs = orvane::framestream;
using orvane::test::tempDir;
using orvane::test::writeFile;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A header that passes every rule on the record: the longitude is in range and the pitch of -45 is
// kept as it is. The field height ends up in the record, while the picture's size is in width and
// heightPixels, which a raw packet has to set as well.
fs::FrameFields fieldsOf(fs::PayloadKind kind, double time = 1, const std::string& camera = "CAM")
{
    fs::FrameFields fields;
    fields.time = time;
    fields.latitude = 34.2;
    fields.longitude = 108.9;
    fields.altitude = 500;
    fields.height = 120;
    fields.pitch = -45;
    fields.yaw = 30;
    fields.roll = 1;
    fields.kind = kind;
    fields.cameraName = camera;
    return fields;
}

// The header as the receiver holds it after reading it off the wire.
FramePacketHeader headerOf(const fs::FrameFields& fields, std::size_t payloadSize,
                           fs::ByteOrder order = fs::ByteOrder::Big)
{
    FramePacketHeader header;
    header.bytes = fs::writeFrameHeader(fields, std::uint32_t(payloadSize), order);
    // The tests call handlePacket without a socket in between, so the swap has to be done here
    // before the header is handed over.
    swapFramePacketHeader(header);
    return header;
}

// Packed pixels of three bytes without padding between rows. Bytes step by 7 and wrap at 256, so
// neighbours differ and a shifted row or swapped channel shows in a comparison; 4 x 2 pixels give
// 24 bytes.
QByteArray rawPayload(int width, int height)
{
    QByteArray bytes(width * height * 3, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

// One flat colour with three clearly different channels, so that red and blue taken for each other
// cannot pass within the tolerance JPEG needs.
QByteArray jpegPayload(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 95);
    return bytes;
}

// Feeds a raw packet of the given fields; the frame it produced, or null.
SPtr<OrvaneFrame> feedRaw(DatasetNetwork& dataset, fs::FrameFields fields, int width = 4, int height = 2)
{
    // The kind and the size given by the caller are overwritten here; only the time, position,
    // angles and camera name of the fields count. They are a copy, so the caller can go on using
    // its own.
    fields.kind = fs::PayloadKind::Raw;
    fields.width = std::uint16_t(width);
    fields.heightPixels = std::uint16_t(height);
    const QByteArray payload = rawPayload(width, height);
    if (!dataset.handlePacket(headerOf(fields, std::size_t(payload.size())), payload))
        return nullptr;
    // Takes the frame out of the dataset, so the next call cannot get this one by mistake. This
    // works only on a dataset without an object handle, as the tests with a collector read their
    // frames from there.
    return std::dynamic_pointer_cast<OrvaneFrame>(dataset.grabFrame());
}

// The debug lines written while the object lives.
class DebugLines {
public:
    // Qt has one message handler for the whole process. While this one is installed, messages are
    // kept and not passed on to the one before.
    DebugLines() { previous_ = qInstallMessageHandler(&DebugLines::keep); }
    ~DebugLines()
    {
        // Put the old handler back before emptying the list, and empty it because the list is
        // static and would carry its lines into the next object.
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    // Static because Qt calls a plain function, which has no object to write to. Two of these
    // objects alive at once would share the list.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> kept;
        return kept;
    }
    // Counts whole lines that are equal, not lines that contain the text.
    int count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& kept : lines())
            n += kept == line;
        return n;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        lines().push_back(text.toStdString());
    }
    QtMessageHandler previous_;
};

// A dataset receiving from a loopback peer, its frames collected.
struct PeerStream {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // dataset goes before the collector it hands frames to and the peer it is connected to.
    orvane::test::FrameCollector frames;
    orvane::test::LoopbackPeer peer;
    DatasetNetwork dataset;

    // Opened and greeted by the dataset.
    bool open()
    {
        // Set before opening, since frames can arrive from the receive thread as soon as the
        // connection stands.
        dataset.setObjectHandle(&frames);
        return dataset.open(orvane::test::writeNetworkProject(peer.port())) && peer.acceptGreeted();
    }
};

}  // namespace

TEST(NetworkPacket, RecordTakesPitchAndLongitudeRules)
{
    // A pitch above -30 becomes -90: -10 and 0 are replaced, -30 itself and -45 are kept, and NaN
    // stays NaN. A longitude of exactly 180 or -180 is valid; beyond that, or as NaN, the position
    // is kept but its sigmas are set to 1000000, which makes the frame report no GPS.
    const struct {
        double longitude;
        float pitch;
        double sigma;  // of the position
        double framePitch;
        int gpsNum;
    } cases[] = {
        {108.9, -10, 5, -90, 1},
        {108.9, -45, 5, -45, 1},
        {108.9, -30, 5, -30, 1},
        {108.9, 0, 5, -90, 1},
        {108.9, float(kNaN), 5, kNaN, 1},
        {180, -45, 5, -45, 1},
        {-180, -45, 5, -45, 1},
        {200, -45, 1000000, -45, 0},
        {-180.5, -45, 1000000, -45, 0},
        {kNaN, -45, 1000000, -45, 0},
    };
    DatasetNetwork dataset;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "longitude " << c.longitude << ", pitch " << c.pitch);
        fs::FrameFields fields = fieldsOf(fs::PayloadKind::Raw);
        fields.longitude = c.longitude;
        fields.pitch = c.pitch;
        const SPtr<OrvaneFrame> frame = feedRaw(dataset, fields);
        ASSERT_TRUE(frame);
        const GpsAttitudeVector& r = frame->_gpsAttitude;
        ASSERT_EQ(r.size(), 14u);
        EXPECT_EQ(r[3], c.sigma);
        EXPECT_EQ(r[4], c.sigma);
        // A good position has a height sigma of 10 beside the two of 5; a refused one has 1000000
        // in all three places.
        EXPECT_EQ(r[5], c.sigma == 5 ? 10 : c.sigma);
        if (std::isnan(c.framePitch))
            EXPECT_TRUE(std::isnan(r[8]));
        else
            EXPECT_EQ(r[8], c.framePitch);
        EXPECT_EQ(frame->GPSNum(), c.gpsNum);
        // The values that neither rule may touch: latitude, altitude, height and its sigma, yaw,
        // roll and the three angle sigmas. Index 0 is left out because a NaN longitude would never
        // compare equal.
        EXPECT_EQ((GpsAttitudeVector{r[1], r[2], r[6], r[7], r[9], r[10], r[11], r[12], r[13]}),
                  (GpsAttitudeVector{34.2, 500, 120, 10, 30, 1, 10, 10, 10}));
    }
}

TEST(NetworkPacket, EachPayloadKindGivesItsPicture)
{
    DatasetNetwork dataset;
    {
        fs::FrameFields fields = fieldsOf(fs::PayloadKind::Raw);
        const SPtr<OrvaneFrame> frame = feedRaw(dataset, fields, 5, 3);
        ASSERT_TRUE(frame);
        const Tarnel::GImage picture = frame->image(0, 0);
        // Raw pictures stay at three bytes a pixel, 5 x 3 x 3 = 45, and are carried over byte for
        // byte. The JPEG further down becomes type 24 with four.
        EXPECT_EQ(picture.type, 16);
        ASSERT_EQ(picture.byteSize(), 45u);
        EXPECT_EQ(std::memcmp(picture.data, rawPayload(5, 3).constData(), 45), 0);
        // The camera's key is its name followed by the picture's width and height, so one camera
        // sending two sizes counts as two.
        EXPECT_EQ(frame->_cameraName, "CAM_5_3");
    }
    {
        // A 16:9 picture that is bright up to its left and right edges keeps its full width and is
        // not cut to 4:3.
        const QByteArray payload = jpegPayload(1280, 720);
        ASSERT_TRUE(dataset.handlePacket(headerOf(fieldsOf(fs::PayloadKind::Jpeg), payload.size()), payload));
        const auto frame = std::dynamic_pointer_cast<OrvaneFrame>(dataset.grabFrame());
        ASSERT_TRUE(frame);
        const Tarnel::GImage picture = frame->image(0, 0);
        EXPECT_EQ(picture.cols, 1280);
        EXPECT_EQ(picture.rows, 720);
        EXPECT_EQ(picture.type, 24);
        EXPECT_NEAR(picture.data[0], 90, 4);  // blue first
        EXPECT_NEAR(picture.data[2], 200, 4);
        EXPECT_EQ(frame->_cameraName, "CAM_1280_720");
        EXPECT_FALSE(frame->camera(0).isValid());
    }
}

TEST(NetworkPacket, PayloadsThatGiveNoPictureGiveNoFrame)
{
    DatasetNetwork dataset;
    fs::FrameFields raw = fieldsOf(fs::PayloadKind::Raw);
    raw.width = 4;
    raw.heightPixels = 2;
    fs::FrameFields zeroWidth = raw;
    zeroWidth.width = 0;
    fs::FrameFields huge = raw;  // 65535 x 65535 x 3 wraps in 32 bits
    // The true size is 12884508675 bytes. Computed in signed 32 bits it would be -393213, which
    // the 24 bytes of the payload would seem to cover.
    huge.width = huge.heightPixels = 65535;
    fs::FrameFields unknownKind = raw;
    // A value outside the known kinds, as a peer could put on the wire, with a size and payload
    // that would do for a raw picture, so only the kind can be the reason for refusing it.
    unknownKind.kind = fs::PayloadKind(7);
    const struct {
        const char* name;
        fs::FrameFields fields;
        QByteArray payload;
    } cases[] = {
        {"short raw", raw, rawPayload(4, 2).left(23)},
        {"raw of width 0", zeroWidth, rawPayload(4, 2)},
        {"raw larger than 32 bits", huge, rawPayload(4, 2)},
        {"not a JPEG", fieldsOf(fs::PayloadKind::Jpeg), QByteArray("\xff\xd8not a jpeg")},
        {"not H.264", fieldsOf(fs::PayloadKind::H264), QByteArray(64, 'x')},
        {"unknown kind", unknownKind, rawPayload(4, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(dataset.handlePacket(headerOf(c.fields, std::size_t(c.payload.size())), c.payload));
        // The answer alone is not enough: nothing may have been queued either, or the next reader
        // would get a frame without its picture.
        EXPECT_FALSE(dataset.grabFrame());
    }
    // Ids count frames, not packets, and a frame after a failed packet
    // carries its own header.
    const SPtr<OrvaneFrame> first = feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 21));
    const SPtr<OrvaneFrame> second = feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 22));
    ASSERT_TRUE(first && second);
    // The six refused packets above went through the same dataset and used up no id.
    EXPECT_EQ(first->_id, 0u);
    EXPECT_EQ(first->_timestamp, 21);
    EXPECT_EQ(second->_id, 1u);
}

TEST(NetworkPacket, PictureStatingTooManyPixelsIsDroppedAndTheStreamGoesOn)
{
    // A peer sends decompression bombs, again and again, then a real picture:
    // one past the photo limit, and ones of 15800 x 15800 just under it,
    // which would cost a gigabyte and seconds of the receive thread each.
    PeerStream stream;
    ASSERT_TRUE(stream.open());
    orvane::test::FrameCollector& frames = stream.frames;
    orvane::test::LoopbackPeer& peer = stream.peer;
    // 16000 x 16000 is 256 million pixels, past the 250 million allowed for photos. 15800 x 15800
    // is 249.64 million and would pass there, so only the lower limit for streams can stop it.
    const struct {
        double time;
        int side;
    } bombs[] = {{1, 16000}, {2, 15800}, {3, 15800}};
    std::string packets;
    for (const auto& bomb : bombs)
        packets += fs::framePacket(fieldsOf(fs::PayloadKind::Jpeg, bomb.time),
                                   orvane::test::jpegClaiming(bomb.side, bomb.side).toStdString(),
                                   fs::ByteOrder::Little);
    // The packet that shows the stream is still being read. It goes last, so its frame can arrive
    // only after the three before it have been dealt with.
    fs::FrameFields raw = fieldsOf(fs::PayloadKind::Raw, 4);
    raw.width = 4;
    raw.heightPixels = 2;
    packets += fs::framePacket(raw, rawPayload(4, 2).toStdString(), fs::ByteOrder::Little);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(peer.send(packets));
    const auto received = frames.waitFor(1);
    // The packets are handled in order, so once the last one's frame is here the lines about the
    // earlier ones have been written.
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(received.size(), 1u);
    // One frame, and it is the one of time 4: none of the three oversized packets produced any.
    EXPECT_EQ(received[0]->_timestamp, 4);
    // 64 MiB / 3: what the largest raw payload carries.
    for (const auto& bomb : bombs) {
        const std::string side = std::to_string(bomb.side);
        const std::string bytes = std::to_string(orvane::test::jpegClaiming(bomb.side, bomb.side).size());
        // Each refusal names its own packet. The two of 15800 differ only in their time, so a line
        // written once for both would fail the second search.
        EXPECT_NE(err.find("Picture not decoded: JPEG packet of camera \"CAM\" at time " +
                           std::to_string(int(bomb.time)) + " (" + bytes + " bytes) states " + side + " x " + side +
                           " pixels, more than the stream's picture limit (22369621)"),
                  std::string::npos)
            << err;
    }
}

// JPEG packets of more scans than cameras write go through the program's
// JPEG reader like photos: refused, told once for the live run with the
// packet they came in, and the stream goes on.
TEST(NetworkPacket, AJpegOfTooManyScansIsRefusedOncePerLiveRun)
{
    PeerStream stream;
    ASSERT_TRUE(stream.open());
    orvane::test::FrameCollector& frames = stream.frames;
    orvane::test::LoopbackPeer& peer = stream.peer;
    // 300 scans in a picture of only 64 x 48, so the limit on pixels cannot be what refuses it.
    const std::string many = orvane::test::manyScanJpeg(64, 48, 300);
    std::string packets;
    for (double time : {1, 2})
        packets += fs::framePacket(fieldsOf(fs::PayloadKind::Jpeg, time), many, fs::ByteOrder::Little);
    const QByteArray usual = jpegPayload(64, 48);
    packets += fs::framePacket(fieldsOf(fs::PayloadKind::Jpeg, 3), usual.toStdString(), fs::ByteOrder::Little);

    orvane::test::LogLines log;
    ASSERT_TRUE(peer.send(packets));
    const auto received = frames.waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->_timestamp, 3);
    // The one line told belongs to the first of the two packets, so it carries time 1; the packet
    // of time 2 is refused in silence.
    const std::string refused = "Picture not decoded: JPEG packet of camera \"CAM\" at time 1 (" +
                                std::to_string(many.size()) +
                                " bytes) has more than 100 scans, more than any camera writes";
    // Lines are counted by a part of their text, so a second line naming the other packet would be
    // found too.
    int told = 0;
    for (const std::string& line : log.lines())
        told += line.find("more than 100 scans") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(log.has(refused));
}

// One pixel limit for every payload kind: "Dataset.MaxPixels" as the
// project file sets it, which may lower the program's limit but not raise it.
TEST(NetworkPacket, EveryPayloadKindIsHeldToTheDatasetsPixelLimit)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    orvane::test::EncodedStream stream;
    orvane::test::EncodeOptions options;
    // Without B-frames no picture has to wait for a later one, so the short stream of five
    // pictures gives its answer while the units are being fed.
    options.bFrames = 0;
    std::string error;
    ASSERT_TRUE(orvane::test::makeEncodedStream("limit", "testsrc2=size=320x240:rate=25", 5, stream, error,
                                                options))
        << error;
    constexpr int kPixels = 320 * 240;
    // The lower of the two limits holds. With 76800 pixels in the picture, a limit of 76799
    // refuses and 76800 allows; a project asking for 1000000000 gains nothing when the program
    // allows 76799.
    const struct {
        const char* name;
        int program;  // 0: the program's own default, 250 megapixels
        int project;  // 0: none in the project file
        bool allowed;
    } cases[] = {
        {"the project's limit, one pixel short", 0, kPixels - 1, false},
        {"the project's limit, just enough", 0, kPixels, true},
        {"the program's limit is not raised by the project's", kPixels - 1, 1000000000, false},
        {"the program's limit, just enough", kPixels, 0, true},
    };
    orvane::test::PixelLimitGuard programLimit(250000000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dataset is opened, and in every round, so that no case runs with the
        // limit of the one before.
        programLimit.set(c.program > 0 ? c.program : 250000000);
        orvane::test::LogLines log;
        // Nobody answers there, so the receive thread never feeds the
        // decoder this test feeds: only the project's variables matter.
        const orvane::test::RefusingPort nobody;
        // A new dataset for each case, as the limit comes from the project it opens and each
        // refusal is told only once per kind.
        DatasetNetwork dataset;
        ASSERT_TRUE(dataset.open(orvane::test::writeNetworkProject(
            nobody.port(),
            c.project > 0 ? "Dataset.MaxPixels = " + std::to_string(c.project) + "\n" : std::string())));

        EXPECT_EQ(feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw), 320, 240) != nullptr, c.allowed) << "raw";
        const QByteArray jpeg = jpegPayload(320, 240);
        EXPECT_EQ(dataset.handlePacket(headerOf(fieldsOf(fs::PayloadKind::Jpeg), jpeg.size()), jpeg), c.allowed)
            << "JPEG";
        // Counts the units whose packet gave a frame. Only zero or more than zero is checked,
        // because a decoder may give a picture later than the unit it came in.
        std::size_t h264Frames = 0;
        for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit) {
            const std::string bytes = stream.unit(unit);
            h264Frames += dataset.handlePacket(headerOf(fieldsOf(fs::PayloadKind::H264), bytes.size()),
                                               QByteArray(bytes.data(), int(bytes.size())));
        }
        dataset.endOfStream();
        EXPECT_EQ(h264Frames > 0, c.allowed) << "H.264";
        // Both cases that refuse have 76799 as the limit in force, and the text names
        // Dataset.MaxPixels even where the program's limit was the lower one, so one text serves
        // for both.
        const std::size_t refusals =
            log.containing(" states 320 x 240 pixels, more than Dataset.MaxPixels (" + std::to_string(kPixels - 1) + ")")
                .size();
        // One line each for raw, JPEG and H.264, although the H.264 stream came in five units.
        EXPECT_EQ(refusals, c.allowed ? 0u : 3u) << "one line for each kind";
    }
}

TEST(NetworkPacket, NewCameraIsAnnouncedOncePerKey)
{
    DebugLines debug;
    DatasetNetwork dataset;
    feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 1, "CAM 1"), 4, 2);
    feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 2, "CAM 1"), 4, 2);
    // The same camera turned from 4 x 2 to 2 x 4: as many pixels, but another key and so a new
    // camera. The space in its name has become an underscore in the key.
    const SPtr<OrvaneFrame> third = feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 3, "CAM 1"), 2, 4);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->_cameraName, "CAM_1_2_4");
    EXPECT_EQ(debug.count("New camera: \"CAM_1_4_2\""), 1);
    EXPECT_EQ(debug.count("New camera: \"CAM_1_2_4\""), 1);
}

TEST(NetworkPacket, CameraComesFromTheProjectOrTheCalibrationFolder)
{
    // The calibration folder is fixed by its first lookup in the process.
    if (orvane::test::rerunAlone())
        return;
    const std::string calib = tempDir() + "/calib";
    ASSERT_EQ(::mkdir(calib.c_str(), 0755), 0);
    writeFile(calib + "/CAM_4_2.cam", "CAM_4_2.Paraments = [4 2 3 3 2 1]\n");
    // This camera has two calibrations, here with a focal length of 3 and in the project below
    // with 5, so the parameters of the frame tell which one was taken.
    writeFile(calib + "/CAM_8_2.cam", "CAM_8_2.Paraments = [8 2 3 3 4 1]\n");
    // A camera name in UTF-8, as the local encoding names the file.
    writeFile(calib + "/Kam\xc3\xbc_4_2.cam", "Kam\xc3\xbc_4_2.Paraments = [4 2 7 7 2 1]\n");
    // Beside the folder: a camera name from the wire must not reach it.
    writeFile(tempDir() + "/CAM_4_2.cam", "../CAM_4_2.Paraments = [4 2 3 3 2 1]\n");
    // No calibration folder is named, so the folder calib inside the data folder is what gets
    // searched.
    Tarnel::Config::Instance().Insert("MainWindow.DataFolder", tempDir());

    // Nobody answers there: only the project's variables matter here.
    const orvane::test::RefusingPort nobody;
    DatasetNetwork dataset;
    ASSERT_TRUE(dataset.open(orvane::test::writeNetworkProject(
        nobody.port(), "CAM_8_2.Paraments = [8 2 5 5 4 1 0.1]\n")));
    // The height is 2 in every case, so the width picks the key: CAM with 4 looks for CAM_4_2. An
    // empty list of parameters stands for a frame whose camera must be invalid.
    const struct {
        std::string camera;
        int width;
        std::vector<double> parameters;
    } cases[] = {
        {"CAM", 4, {4, 2, 3, 3, 2, 1}},       // from the calibration file
        {"CAM", 8, {8, 2, 5, 5, 4, 1, 0.1}},  // the project's variable wins
        {"CAM", 6, {}},                       // neither: invalid
        {"../CAM", 4, {}},                    // a path out of the folder: invalid
        {"Kam\xc3\xbc", 4, {4, 2, 7, 7, 2, 1}},  // read as UTF-8, not Latin-1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera + " " + std::to_string(c.width));
        const SPtr<OrvaneFrame> frame =
            feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 1, c.camera), c.width, 2);
        // A camera without a calibration is no reason to lose the picture: the frame comes all the
        // same.
        ASSERT_TRUE(frame);
        const Tarnel::Camera camera = frame->camera(0);
        EXPECT_EQ(camera.isValid(), !c.parameters.empty());
        if (!c.parameters.empty()) {
            EXPECT_EQ(camera.parameters(), c.parameters);
        }
    }
}

// Calibrations come only from the program's own calibration folder: never
// from one under the file-system root (no data folder) or the working
// folder (a relative one). A camera without one is told once, in the
// program's words, and the store's own line never reaches the user.
TEST(NetworkPacket, CalibrationsComeOnlyFromTheProgramsFolder)
{
    const std::string work = tempDir() + "/work";
    ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((work + "/calib").c_str(), 0755), 0);
    // A calibration that would fit, placed where a relative folder name would lead once the test
    // has changed into this folder. If it were ever used, the frames of width 4 would have a valid
    // camera.
    writeFile(work + "/calib/CAM_4_2.cam", "CAM_4_2.Paraments = [4 2 3 3 2 1]\n");
    const std::string empty = tempDir() + "/empty";
    ASSERT_EQ(::mkdir(empty.c_str(), 0755), 0);
    // With a null buffer the C library allocates one of the right size, which the test frees at
    // its end.
    char* const before = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(work.c_str()), 0);
    // A relative folder is treated like none at all, hence the same words for the first two cases.
    // Only an absolute folder is searched, and then the line names the file that was looked for.
    const struct {
        const char* calibFolder;  // null: not set
        std::string told;
    } cases[] = {
        {nullptr, "no calibration folder is set (MainWindow.CalibFolder, or the data folder's calib)"},
        {"calib", "no calibration folder is set (MainWindow.CalibFolder, or the data folder's calib)"},
        {empty.c_str(), empty + "/CAM_4_2.cam does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calibFolder ? c.calibFolder : "not set");
        Tarnel::Config& global = Tarnel::Config::Instance();
        // Both variables are global to the process, so what an earlier case or test set has to go
        // before this case sets its own.
        global.Erase("MainWindow.CalibFolder");
        global.Erase("MainWindow.DataFolder");
        if (c.calibFolder)
            global.Insert("MainWindow.CalibFolder", c.calibFolder);
        orvane::test::LogLines log;
        testing::internal::CaptureStderr();
        DatasetNetwork dataset;
        std::vector<SPtr<OrvaneFrame>> frames;
        // Two cameras, the first of them twice: widths 4, 6 and 4 give CAM_4_2, CAM_6_2 and
        // CAM_4_2 again. The third frame must add no line, which leaves two in all.
        for (const int width : {4, 6, 4})
            frames.push_back(feedRaw(dataset, fieldsOf(fs::PayloadKind::Raw, 1, "CAM"), width, 2));
        const std::string stderrText = testing::internal::GetCapturedStderr();
        for (const auto& frame : frames) {
            ASSERT_TRUE(frame);
            EXPECT_FALSE(frame->camera(0).isValid()) << "no calibration from outside the program's folder";
        }
        // The line the configuration store writes itself when it cannot read a file; the dataset
        // has to see that the file is missing before it asks the store.
        EXPECT_EQ(stderrText.find("!Config::ParseFile"), std::string::npos) << stderrText;
        EXPECT_EQ(log.count("No calibration for the live camera CAM_4_2: " + c.told +
                            ". Its frames carry no camera model."),
                  1)
            << stderrText;
        EXPECT_EQ(log.containing("No calibration for the live camera ").size(), 2u) << "once per camera";
    }
    // The working folder belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(::chdir(before), 0);
    std::free(before);
}

TEST(NetworkPacket, ACalibrationWrittenLaterIsFound)
{
    const std::string calib = tempDir() + "/later";
    ASSERT_EQ(::mkdir(calib.c_str(), 0755), 0);
    const orvane::test::ScopedValue<std::string> folder(
        Tarnel::Config::Instance().GetString("MainWindow.CalibFolder", calib), calib);
    {
        // This lookup fails before the file exists. It has a scope of its own, so that this
        // dataset is gone before the second one starts.
        DatasetNetwork before;
        const SPtr<OrvaneFrame> frame = feedRaw(before, fieldsOf(fs::PayloadKind::Raw));
        ASSERT_TRUE(frame);
        EXPECT_FALSE(frame->camera(0).isValid());
    }
    writeFile(calib + "/CAM_4_2.cam", "CAM_4_2.Paraments = [4 2 3 3 2 1]\n");
    // A new dataset stands for the next live run. It finds the file only if the failed lookup was
    // not remembered beyond the dataset that made it.
    DatasetNetwork after;
    const SPtr<OrvaneFrame> frame = feedRaw(after, fieldsOf(fs::PayloadKind::Raw));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->camera(0).isValid());
}

TEST(NetworkPacket, H264FramesCarryTheHeaderOfThePacketTheirPictureBeganIn)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    orvane::test::EncodedStream stream;
    std::string error;
    // Made with the default options, unlike the streams that turn B-frames off, so pictures may
    // leave the decoder later than the packet they came in.
    ASSERT_TRUE(orvane::test::makeEncodedStream("aligned", "testsrc2=size=320x240:rate=25", 40, stream,
                                                error))
        << error;
    // A peer may also send several access units in one packet; pictures of
    // one packet may then leave the decoder in different calls.
    for (const std::size_t unitsPerPacket : {std::size_t(1), std::size_t(3)}) {
        SCOPED_TRACE(std::to_string(unitsPerPacket) + " units per packet");
        orvane::test::FrameCollector frames;
        DatasetNetwork dataset;
        dataset.setObjectHandle(&frames);
        const std::size_t units = stream.unitStarts.size();
        // Rounds up, so a last packet with fewer units is sent too: 40 units in threes make 14
        // packets, the last holding one.
        for (std::size_t packet = 0; packet * unitsPerPacket < units; ++packet) {
            // Time and position name the packet, so the frame tells it.
            fs::FrameFields fields = fieldsOf(fs::PayloadKind::H264, double(packet));
            fields.latitude = double(packet) / 100;
            std::string bytes;
            for (std::size_t unit = packet * unitsPerPacket; unit < std::min(units, (packet + 1) * unitsPerPacket);
                 ++unit)
                bytes += stream.unit(unit);
            // The answer is not checked, since a packet may yield no picture until later ones have
            // been fed.
            dataset.handlePacket(headerOf(fields, bytes.size()), QByteArray(bytes.data(), int(bytes.size())));
        }
        // Brings out the pictures the decoder still holds back; without it the count below would
        // fall short by those.
        dataset.endOfStream();
        // Asks to wait for none: the dataset was never opened and was fed from this thread, so the
        // frames have been handed over by now.
        const std::vector<SPtr<OrvaneFrame>> received = frames.waitFor(0);
        EXPECT_EQ(received.size(), units) << "every picture becomes a frame, the last ones too";
        for (const SPtr<OrvaneFrame>& frame : received) {
            const int began = int(frame->_timestamp);
            // The latitude must come from the same header as the time. Packet 12 carries time 12
            // and latitude 0.12, so a mix of two headers shows.
            EXPECT_EQ(frame->_gpsAttitude[1], double(began) / 100);
            const Tarnel::GImage picture = frame->image(0, 0);
            // A packet may hold several units, so the picture is compared with each of them and
            // the best match counts. With three to a packet, packet 2 covers units 6, 7 and 8.
            double best = 0;
            for (std::size_t unit = std::size_t(began) * unitsPerPacket;
                 unit < std::min(units, (std::size_t(began) + 1) * unitsPerPacket); ++unit) {
                // There may be no reference picture for a unit, and one of another size cannot be
                // compared; both are passed over and leave the best value as it is.
                const std::string* reference = stream.pictureOfUnit(int(unit));
                if (reference && picture.byteSize() == reference->size())
                    best = std::max(best, orvane::test::psnr(picture.data,
                                                             reinterpret_cast<const unsigned char*>(reference->data()),
                                                             std::size_t(picture.cols) * std::size_t(picture.rows)));
            }
            EXPECT_GT(best, 50.0) << "packet " << began << " holds no such picture";
            EXPECT_EQ(frame->_cameraName, "CAM_320_240");
        }
    }
}

// A 16:9 stream that opens on a logo on black, as a camera does at boot:
// its frames take the 4:3 camera only while the bars are black, and the
// 16:9 camera with its own calibration from the first picture that fills
// them on. The camera changes once.
TEST(NetworkPacket, AStreamOpeningOnASplashTakesItsWideCameraFromTheFirstFullPicture)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    // The filters below blacken pictures 0 to 3. If one number changes, the other has to follow.
    constexpr std::size_t kSplashPictures = 4;  // as the drawboxes below say
    orvane::test::EncodedStream stream;
    std::string error;
    ASSERT_TRUE(orvane::test::makeEncodedStream("splash",
                                                "testsrc2=size=1280x720:rate=25,negate,"
                                                "drawbox=x=0:y=0:w=1280:h=720:color=black:t=fill:enable=lt(n\\,4),"
                                                "drawbox=x=540:y=260:w=200:h=200:color=white:t=fill:enable=lt(n\\,4)",
                                                10, stream, error))
        << error;
    const std::string calib = tempDir() + "/splash";
    ASSERT_EQ(::mkdir(calib.c_str(), 0755), 0);
    // The 4:3 part of a picture 720 high is 960 wide, which leaves bars of 160 on each side. The
    // white square lies between 540 and 740, well clear of them. The two focal lengths, 700 and
    // 900, show which file a frame got its model from.
    writeFile(calib + "/CAM_960_720.cam", "CAM_960_720.Paraments = [960 720 700 700 480 360]\n");
    writeFile(calib + "/CAM_1280_720.cam", "CAM_1280_720.Paraments = [1280 720 900 900 640 360]\n");
    const orvane::test::ScopedValue<std::string> folder(
        Tarnel::Config::Instance().GetString("MainWindow.CalibFolder", calib), calib);

    // Installed before the first packet, as a camera is announced when its first frame is made.
    DebugLines debug;
    orvane::test::FrameCollector frames;
    DatasetNetwork dataset;
    dataset.setObjectHandle(&frames);
    for (std::size_t unit = 0; unit < stream.unitStarts.size(); ++unit) {
        const std::string bytes = stream.unit(unit);
        dataset.handlePacket(headerOf(fieldsOf(fs::PayloadKind::H264, double(unit)), bytes.size()),
                             QByteArray(bytes.data(), int(bytes.size())));
    }
    dataset.endOfStream();
    const std::vector<SPtr<OrvaneFrame>> received = frames.waitFor(stream.unitStarts.size());
    ASSERT_EQ(received.size(), stream.unitStarts.size());
    for (std::size_t shown = 0; shown < received.size(); ++shown) {
        SCOPED_TRACE("frame " + std::to_string(shown));
        const bool splash = shown < kSplashPictures;
        const SPtr<OrvaneFrame>& frame = received[shown];
        EXPECT_EQ(frame->_cameraName, splash ? "CAM_960_720" : "CAM_1280_720");
        // The picture itself is cut as well, not only the name: a frame's width has to agree with
        // the camera model it carries.
        EXPECT_EQ(frame->image(0, 0).cols, splash ? 960 : 1280);
        const std::vector<double> parameters = splash ? std::vector<double>{960, 720, 700, 700, 480, 360}
                                                      : std::vector<double>{1280, 720, 900, 900, 640, 360};
        EXPECT_EQ(frame->camera(0).parameters(), parameters);
    }
    // Once each means that the switch happens a single time and that the stream does not fall back
    // to the narrow camera.
    EXPECT_EQ(debug.count("New camera: \"CAM_960_720\""), 1);
    EXPECT_EQ(debug.count("New camera: \"CAM_1280_720\""), 1);
}

// The receive thread reads the stop request within a payload: asked to stop
// while the first picture of an H.264 payload of many is handed over, the
// dataset makes no frame of the rest.
TEST(NetworkPacket, AStopRequestEndsAnH264PayloadAtOnce)
{
    if (!orvane::test::haveProgram("ffmpeg") || !orvane::test::haveProgram("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are needed to make the stream";
    orvane::test::EncodedStream stream;
    orvane::test::EncodeOptions options;
    // Without reordering, the pictures come out one after another while the payload is being
    // decoded, so there are more to come when the first is handed over.
    options.bFrames = 0;
    std::string error;
    ASSERT_TRUE(orvane::test::makeEncodedStream("stop", "testsrc2=size=64x64:rate=25", 30, stream, error, options))
        << error;
    // Not opened: stopping joins no thread, so the receiver may ask for it.
    DatasetNetwork dataset;
    // Asks for the stop from inside the handover, while handlePacket is still at work on the same
    // payload further up the call stack.
    struct Stopper : Tarnel::GObjectHandle {
        DatasetNetwork* dataset = nullptr;
        int frames = 0;
        void handle(const SPtr<Tarnel::GObject>&) override
        {
            ++frames;
            dataset->stop();
        }
    } stopper;
    // Has to be set before the handler is given to the dataset, because the first frame already
    // uses it.
    stopper.dataset = &dataset;
    dataset.setObjectHandle(&stopper);
    // The whole stream of 30 pictures goes in as one payload, so the stop must be seen between
    // pictures; seen only between packets, it would come too late.
    dataset.handlePacket(headerOf(fieldsOf(fs::PayloadKind::H264), stream.bytes.size()),
                         QByteArray(stream.bytes.data(), int(stream.bytes.size())));
    EXPECT_EQ(stopper.frames, 1);
}
