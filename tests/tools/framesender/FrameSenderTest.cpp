/*
 * Runs the frame sender as a child process and plays its receiver over a loopback TCP connection.
 * A test starts the program, learns the port from its standard output, connects, sends the
 * greeting and reads until the sender closes. The bytes are then cut into packets and compared
 * with the options given on the command line or with the H.264 file. The port has to be read
 * before connecting, and the exit status is asked for last, when the sender has no receiver left
 * to serve.
 */
#include "tests/support/TestEnv.h"
#include "tests/tools/framesender/PacketReader.h"

#include <QImage>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using orvane::test::readHeader;
using orvane::test::ReadHeader;

namespace {

using Clock = std::chrono::steady_clock;

// The sender program under test, killed when the test leaves early.
class Sender {
public:
    explicit Sender(const std::string& arguments)
    {
        // Without a pipe no child is started: both members stay -1, and port() gives 0 after its
        // wait, since poll ignores a negative descriptor.
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // The shell is there to split the arguments and honour their quotes, as in 'CAM 7'.
            // The exec makes the program take the shell's place, so pid_ is the sender itself and
            // a kill reaches it.
            const std::string command = std::string(FRAMESENDER_PROGRAM) + " " + arguments;
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its copy of the write end, so reading reports the end of the
        // output once the child is gone instead of waiting on.
        output_ = out[0];
    }

    ~Sender()
    {
        // After exitCode() has collected the child pid_ is -1, and kill with -1 would signal every
        // process the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0)
            ::close(output_);
    }

    // The port from the sender's "Listening on 127.0.0.1:<port>" line; 0
    // when it did not start within 10 s.
    int port()
    {
        const std::string prefix = "Listening on 127.0.0.1:";
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            // Waiting in slices of 200 ms lets the loop look at the deadline even when the child
            // stays silent.
            pollfd entry{output_, POLLIN, 0};
            if (::poll(&entry, 1, 200) <= 0)
                continue;
            char buffer[256];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            // A pipe may hand over the line in pieces, so they are gathered until the newline is
            // there.
            line.append(buffer, std::size_t(n));
        }
        if (line.rfind(prefix, 0) != 0)
            return 0;
        return std::stoi(line.substr(prefix.size()));
    }

    // Exit status once the sender has ended by itself; -1 after 10 s.
    int exitCode()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child still runs, which keeps the loop
            // going.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // The id is free for reuse once collected, so the destructor must not signal it.
                // After a timeout it stays set and the destructor ends the child.
                pid_ = -1;
                // A child ended by a signal has no exit status and gives -1, just like a timeout.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(20000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Everything the peer sends until it closes; gives up after `limit`.
std::string readUntilClosed(int fd, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    std::string bytes;
    // The limit covers the whole reading, not the pause between two pieces. Reaching it returns
    // the bytes so far, just as a close does, which lets a short limit check for silence.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 100) <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

bool sendText(int fd, const std::string& text)
{
    // If the peer has closed, MSG_NOSIGNAL turns the SIGPIPE that would end the test program into
    // a failed send. A partial send also counts as failure.
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

struct Packet {
    ReadHeader header;
    std::string payload;
};

std::vector<Packet> splitPackets(const std::string& bytes)
{
    std::vector<Packet> packets;
    std::size_t at = 0;
    // Each header tells where the next one starts: a raw 96x64 picture has 18432 bytes, so the
    // second packet begins at 18560. A cut-off header or payload ends the loop with `at` before
    // the end, which the check below reports.
    while (at + 128 <= bytes.size()) {
        Packet packet{readHeader(bytes, at), {}};
        if (at + 128 + packet.header.payloadSize > bytes.size())
            break;
        packet.payload = bytes.substr(at + 128, packet.header.payloadSize);
        at += 128 + packet.header.payloadSize;
        packets.push_back(std::move(packet));
    }
    EXPECT_EQ(at, bytes.size()) << "the stream ends inside a packet";
    return packets;
}

std::string makeH264File()
{
    const std::string path = orvane::test::tempDir() + "/sender.h264";
    // The option aud=1 puts a delimiter before each access unit, and accessUnitsOf() cuts there.
    // Six pictures are enough for the five packets the test asks for.
    const auto made = orvane::test::runCommand(
        "ffmpeg -v error -y -f lavfi -i testsrc2=size=160x120:rate=10 -frames:v 6 "
        "-c:v libx264 -x264-params aud=1 -f h264 '" + path + "'");
    return made.exitCode == 0 ? path : std::string();
}

// The access units of the file, cut at the start codes of its delimiters.
std::vector<std::string> accessUnitsOf(const std::string& stream)
{
    std::vector<std::size_t> starts;
    // The pattern is a start code followed by the header byte of a delimiter, type 9. Its length
    // is given because it begins with NULs.
    for (std::size_t at = stream.find(std::string("\0\0\0\1\x09", 5)); at != std::string::npos;
         at = stream.find(std::string("\0\0\0\1\x09", 5), at + 1))
        starts.push_back(at);
    std::vector<std::string> units;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Bytes ahead of the first delimiter go to the first unit and the last unit runs to the
        // end of the stream, so no byte is lost.
        const std::size_t from = i == 0 ? 0 : starts[i];
        const std::size_t to = i + 1 < starts.size() ? starts[i + 1] : stream.size();
        units.push_back(stream.substr(from, to - from));
    }
    return units;
}

}  // namespace

struct StreamCase {
    const char* kind;
    const char* order;
    // GoogleTest prints the parameter with this operator when a case fails.
    friend std::ostream& operator<<(std::ostream& out, const StreamCase& c)
    {
        return out << c.kind << "/" << c.order;
    }
};

class FrameSenderStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(FrameSenderStream, AnswersTheGreetingWithPacketsAlongAStraightTrack)
{
    const StreamCase c = GetParam();
    const bool h264 = std::string(c.kind) == "h264";
    // Port 0 lets the system choose a free port, so runs side by side don't collide; the test
    // reads the chosen one from the output.
    std::string arguments = std::string("--port 0 --connections 1 --count 5 --fps 0 --size 96x64 ") +
                            "--camera 'CAM 7' --heading 0 --speed 20 --latitude 10 " +
                            "--longitude 20 --kind " + c.kind + " --byte-order " + c.order;
    std::string h264File;
    if (h264) {
        if (!orvane::test::haveProgram("ffmpeg"))
            GTEST_SKIP() << "ffmpeg is needed to make the H.264 file";
        h264File = makeH264File();
        ASSERT_FALSE(h264File.empty());
        arguments += " --h264 '" + h264File + "'";
    }
    Sender sender(arguments);
    const int port = sender.port();
    ASSERT_GT(port, 0);
    const int fd = connectTo(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(sendText(fd, "DatasetNetwork\n"));
    const std::vector<Packet> packets = splitPackets(readUntilClosed(fd));
    ::close(fd);
    EXPECT_EQ(sender.exitCode(), 0);

    ASSERT_EQ(packets.size(), 5u);
    const std::vector<std::string> units =
        h264 ? accessUnitsOf(orvane::test::readFile(h264File)) : std::vector<std::string>();
    const int kind = h264 ? 2 : std::string(c.kind) == "raw" ? 0 : 1;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        SCOPED_TRACE("packet " + std::to_string(i));
        const ReadHeader& h = packets[i].header;
        EXPECT_EQ(h.bigEndian, std::string(c.order) == "big");
        EXPECT_EQ(h.magic, 0x50615645u);
        EXPECT_EQ(h.kind, kind);
        EXPECT_EQ(h.cameraName, "CAM 7");
        EXPECT_FLOAT_EQ(h.pitch, -90.0f);
        EXPECT_FLOAT_EQ(h.yaw, 0.0f);
        // Due north at 20 m/s, one picture per 0.1 s: 2 m, about 1.8e-5
        // degrees of latitude per picture, and the longitude stays.
        EXPECT_NEAR(h.latitude, 10 + i * 2.0 / 6378137.0 * 180.0 / M_PI, 1e-9);
        EXPECT_DOUBLE_EQ(h.longitude, 20.0);
        if (i > 0) {
            EXPECT_NEAR(h.time - packets[i - 1].header.time, 0.1, 1e-6);
        }
        // The size given by --size is checked for raw and JPEG only: the H.264 file has its own,
        // 160x120.
        if (kind == 0) {
            EXPECT_EQ(h.width, 96);
            EXPECT_EQ(h.heightPixels, 64);
            EXPECT_EQ(packets[i].payload.size(), 96u * 64u * 3u);
        } else if (kind == 1) {
            const QImage picture = QImage::fromData(
                reinterpret_cast<const uchar*>(packets[i].payload.data()),
                int(packets[i].payload.size()), "JPEG");
            EXPECT_EQ(picture.size(), QSize(96, 64));
        } else {
            // Stops before units[i] could read past the end when the file was cut into fewer units
            // than packets came.
            ASSERT_LT(i, units.size());
            EXPECT_EQ(packets[i].payload, units[i]) << "one access unit per packet, in order";
        }
    }
    if (kind != 2) {
        EXPECT_NE(packets[0].payload, packets[1].payload) << "every picture differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndOrders, FrameSenderStream,
    ::testing::Values(StreamCase{"raw", "little"}, StreamCase{"raw", "big"},
                      StreamCase{"jpeg", "little"}, StreamCase{"jpeg", "big"},
                      StreamCase{"h264", "little"}, StreamCase{"h264", "big"}),
    [](const ::testing::TestParamInfo<StreamCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the slash of
        // the printed form can't be used.
        return std::string(info.param.kind) + "_" + info.param.order;
    });

TEST(FrameSender, SendsNothingBeforeTheGreetingAndDropsAWrongOne)
{
    // The refused receiver uses up one of the two connections, so the sender is expected to end
    // after the second.
    Sender sender("--port 0 --connections 2 --count 1 --fps 0 --size 32x32 --kind raw");
    const int port = sender.port();
    ASSERT_GT(port, 0);

    const int wrong = connectTo(port);
    ASSERT_GE(wrong, 0);
    EXPECT_TRUE(readUntilClosed(wrong, std::chrono::milliseconds(300)).empty())
        << "nothing may come before the greeting";
    ASSERT_TRUE(sendText(wrong, "Hello there\n"));
    EXPECT_TRUE(readUntilClosed(wrong).empty()) << "a wrong greeting is closed without data";
    ::close(wrong);

    const int right = connectTo(port);
    ASSERT_GE(right, 0);
    ASSERT_TRUE(sendText(right, "DatasetNetwork\n"));
    EXPECT_EQ(splitPackets(readUntilClosed(right)).size(), 1u);
    ::close(right);
    EXPECT_EQ(sender.exitCode(), 0);
}

// A receiver that came after the last one served would be taken by the port
// and dropped at once: it looks connected for a moment. The port closes when
// the last receiver is taken instead.
TEST(FrameSender, ClosesItsPortOnceItTookItsLastReceiver)
{
    // Until the receiver leaves, one picture a second.
    Sender sender("--port 0 --connections 1 --count 0 --fps 1 --size 32x32 --kind raw");
    const int port = sender.port();
    ASSERT_GT(port, 0);
    const int last = connectTo(port);
    ASSERT_GE(last, 0);
    ASSERT_TRUE(sendText(last, "DatasetNetwork\n"));
    char first;
    // Waiting for a first byte proves that the sender has taken this receiver. Connecting again
    // earlier could still find the port open.
    ASSERT_EQ(::recv(last, &first, 1, 0), 1) << "the stream has begun";
    const int another = connectTo(port);
    EXPECT_LT(another, 0) << "nobody listens while the last receiver is served";
    if (another >= 0)
        ::close(another);
    ::close(last);
    // With --count 0 the stream has no end of its own; closing the receiver's socket above is what
    // lets the sender finish.
    EXPECT_EQ(sender.exitCode(), 0);
}

TEST(FrameSender, RefusesAnH264FileWithoutDelimiters)
{
    if (!orvane::test::haveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed to make the H.264 file";
    const std::string path = orvane::test::tempDir() + "/plain.h264";
    // The same encoder without aud=1, so the file has pictures but no delimiters to cut at.
    ASSERT_EQ(orvane::test::runCommand("ffmpeg -v error -y -f lavfi -i testsrc2=size=64x64 "
                                       "-frames:v 2 -c:v libx264 -f h264 '" + path + "'")
                  .exitCode,
              0);
    const auto run = orvane::test::runCommand(std::string(FRAMESENDER_PROGRAM) +
                                              " --port 0 --kind h264 --h264 '" + path +
                                              "' 2>/dev/null");
    EXPECT_EQ(run.exitCode, 2);
    // No port line may appear: the file has to be refused before the sender starts to listen.
    EXPECT_EQ(run.output.find("Listening"), std::string::npos);
}
