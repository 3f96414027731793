/*
 * Runs the far end of a live stream on blocking loopback sockets, with a poll against a deadline
 * before each accept, read and write. A peer keeps one listener for its whole life and at most one
 * connection, and receiving, sending and the check for a close act on that connection. While there
 * is none, they end at once instead of waiting. The free functions supply what the peer's tests
 * need around it: packet bytes, a project file with the port in it, and a real sender process
 * whose port is read from its log.
 */
#include "tests/project/network/LoopbackPeer.h"

#include "tests/support/TestEnv.h"
#include "tools/framesender/FramePacketWriter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace orvane::test {

namespace {

using Clock = std::chrono::steady_clock;

// Callers loop with one fixed deadline, so the time left is worked out anew for each poll and many
// small reads can't stretch the total. A hang-up or socket error also makes poll answer above 0;
// the recv or send that follows then reports it.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A negative time-out would make poll wait without end. The cast cuts fractions off, so 0.9 ms
    // left counts as expired.
    if (left.count() <= 0)
        return false;
    pollfd entry{fd, events, 0};
    return ::poll(&entry, 1, int(left.count())) > 0;
}

}  // namespace

// A failure at any step leaves port_ at 0, which is how a test can tell; a socket already opened
// is still closed by the destructor.
LoopbackPeer::LoopbackPeer(std::uint16_t port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    const int yes = 1;
    // SO_REUSEADDR has to be set before bind, or the port of a living RefusingPort could not be
    // taken. getsockname then overwrites the address with the bound one, which is the only way to
    // learn the port when 0 was asked for.
    if (listener_ < 0 || ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
}

// sin_port stays 0, so the kernel picks a free port. There is no listen call, and that is what
// makes connections to it fail.
RefusingPort::RefusingPort()
{
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Shared only with a listener that asks for it too, as LoopbackPeer does.
    const int yes = 1;
    if (socket_ < 0 || ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (socket_ >= 0)
        ::close(socket_);
}

LoopbackPeer::~LoopbackPeer()
{
    hangUp();
    if (listener_ >= 0)
        ::close(listener_);
}

bool LoopbackPeer::accept(std::chrono::milliseconds timeout)
{
    // The old connection goes before the wait, so after a time-out the peer has none and later
    // calls can't act on a stale one.
    hangUp();
    if (!waitFor(listener_, POLLIN, Clock::now() + timeout))
        return false;
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    return connection_ >= 0;
}

std::string LoopbackPeer::receive(std::size_t size, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::string bytes;
    while (connection_ >= 0 && bytes.size() < size && waitFor(connection_, POLLIN, deadline)) {
        char buffer[4096];
        // Asking for no more than what is missing leaves later bytes in the socket for the next
        // call. With size 5000, a first read of 4096 bytes leaves 904 to ask for.
        const ssize_t n = ::recv(connection_, buffer, std::min(sizeof buffer, size - bytes.size()), 0);
        if (n <= 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    return bytes;
}

bool LoopbackPeer::acceptGreeted()
{
    // The greeting is 14 letters and the line end, 15 bytes; a short or different one makes this
    // false.
    return accept() && receive(15) == "DatasetNetwork\n";
}

bool LoopbackPeer::send(const std::string& bytes)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    std::size_t sent = 0;
    while (connection_ >= 0 && sent < bytes.size() && waitFor(connection_, POLLOUT, deadline)) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error result; without it
        // SIGPIPE would end the test program. A send may take only part of the bytes, hence the
        // offset.
        const ssize_t n = ::send(connection_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return sent == bytes.size();
}

bool LoopbackPeer::receiverClosed(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (connection_ >= 0 && waitFor(connection_, POLLIN, deadline)) {
        char buffer[256];
        const ssize_t n = ::recv(connection_, buffer, sizeof buffer, 0);
        // Bytes still arriving are read and dropped until the end shows. An orderly close reads as
        // 0 and a reset as an error, and both count as closed; an interrupted read is tried again.
        if (n == 0 || (n < 0 && errno != EINTR))
            return true;
    }
    return false;
}

void LoopbackPeer::hangUp()
{
    if (connection_ >= 0)
        ::close(connection_);
    // The system may give the same descriptor number to another socket, so a second hangUp must
    // not close it again.
    connection_ = -1;
}

std::string nadirRawPacket(double time, unsigned char shade, bool fix)
{
    namespace fs = orvane::framestream;
    fs::FrameFields fields;
    fields.time = time;
    fields.latitude = 47.5;
    fields.longitude = fix ? 8.25 : 200;
    fields.height = 90;
    fields.pitch = -90;
    fields.kind = fs::PayloadKind::Raw;
    fields.width = 16;
    fields.heightPixels = 12;
    fields.cameraName = "CAM";
    // The payload is 16 * 12 * 3 = 576 bytes, three for each pixel, and has to follow the width
    // and height set above.
    return fs::framePacket(fields, std::string(16 * 12 * 3, char(shade)), fs::ByteOrder::Little);
}

std::string writeNetworkProject(std::uint16_t port, const std::string& extraLines)
{
    const std::string path = tempDir() + "/live.net";
    writeFile(path, "Dataset.IP = 127.0.0.1\nDataset.Port = " + std::to_string(port) + "\n" + extraLines);
    return path;
}

int startFrameSender(const std::string& program, const std::string& arguments)
{
    const std::string log = tempDir() + "/sender.log";
    // The subshell puts the sender in the background, so the command returns at once, and the log
    // takes its output, where the port is looked for below.
    runCommand("(timeout 30 '" + program + "' --port 0 --connections 1 --fps 0 " + arguments + " > '" + log +
               "' 2>&1 &)");
    const std::string prefix = "Listening on 127.0.0.1:";
    for (const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60); Clock::now() < deadline;) {
        const std::string output = readFile(log);
        const std::size_t at = output.find(prefix);
        if (at != std::string::npos && output.find('\n', at) != std::string::npos)
            return std::stoi(output.substr(at + prefix.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the sender did not start: " << readFile(log);
    return 0;
}

}  // namespace orvane::test
