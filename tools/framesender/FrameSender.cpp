/*
 * Serves a stream of pictures to one TCP receiver at a time. listen() must succeed before
 * serveOne(), which accepts a peer, checks its greeting and hands the socket to stream(). For each
 * index, stream() takes the bytes from payload() and the header values from fields(), both drawing
 * on the photos in the settings if there are any and on generated pictures or the access units
 * otherwise. Socket reads and writes wait with a timeout, so a stalled peer ends its own
 * connection rather than blocking the sender forever.
 */
#include "tools/framesender/FrameSender.h"

#include "project/frame/FrameImage.h"
#include "tools/framesender/TestPicture.h"

#include <QFile>
#include <QImage>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <iostream>
#include <thread>

namespace orvane::framestream {

namespace {

const std::string kGreeting = "DatasetNetwork\n";
// A receiver that neither greets nor reads for this long is given up.
constexpr int kPeerTimeoutMs = 10000;

// True also when poll reports an error or hang-up; the send or recv that follows then returns the
// failure. A signal restarts the full timeout.
bool waitFor(int fd, short events)
{
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, kPeerTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// send may take only part of the bytes, so the loop continues from where it stopped. The timeout
// applies to each wait, not to the whole transfer: a slow peer that keeps reading is not dropped.
bool sendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT))
            return false;
        // MSG_NOSIGNAL turns a closed connection into an error return; without it SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

// Reads the greeting byte by byte, so nothing after the line is swallowed.
bool readGreeting(int fd)
{
    std::string line;
    // Reads at most the greeting's 15 bytes, so a peer that never sends a newline cannot make the
    // line grow. A shorter line stops at its newline and fails the comparison.
    while (line.size() < kGreeting.size()) {
        if (!waitFor(fd, POLLIN))
            return false;
        char c;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        line += c;
        if (c == '\n')
            break;
    }
    return line == kGreeting;
}

}  // namespace

FrameSender::FrameSender(SenderSettings settings) : settings_(std::move(settings)) {}

FrameSender::~FrameSender()
{
    if (listener_ >= 0)
        ::close(listener_);
}

// Port 0 lets the system pick a free port, which is why port_ is read back from the socket instead
// of copied from the argument. Binding to loopback admits only peers on the same machine.
bool FrameSender::listen(std::uint16_t port, std::string& error)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = std::strerror(errno);
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

// Blocks until a peer connects. The result says whether the greeting matched; a stream cut short
// by the peer still returns true.
bool FrameSender::serveOne(bool last)
{
    int peer;
    do {
        peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    } while (peer < 0 && errno == EINTR);
    if (peer < 0)
        return false;
    if (last) {
        ::close(listener_);
        // Marks the listener as closed so that the destructor does not close the descriptor number
        // again, which may by then belong to something else.
        listener_ = -1;
    }
    const bool greeted = readGreeting(peer);
    if (greeted)
        stream(peer);
    else
        std::cerr << "framesender: the receiver did not send the greeting; closed\n";
    ::close(peer);
    return greeted;
}

// Photo files go out byte for byte unless raw pixels are wanted, which needs decoding first. A
// file that cannot be opened gives an empty payload.
std::string FrameSender::payload(int index) const
{
    if (!settings_.photos.empty()) {
        const std::string& path = settings_.photos[std::size_t(index)].path;
        if (settings_.kind == PayloadKind::Raw)
            return rawRgbPayload(QImage(QString::fromLocal8Bit(path.c_str())));
        QFile file(QString::fromLocal8Bit(path.c_str()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    switch (settings_.kind) {
    case PayloadKind::H264:
        // The units repeat when the count exceeds them: with 3 units, index 4 sends unit 1. There
        // must be at least one.
        return settings_.accessUnits[std::size_t(index) % settings_.accessUnits.size()];
    case PayloadKind::Raw:
        return rawRgbPayload(makeTestPicture(index, settings_.width, settings_.height));
    case PayloadKind::Jpeg:
        break;
    }
    return encodeJpeg(makeTestPicture(index, settings_.width, settings_.height), settings_.jpegQuality);
}

FrameFields FrameSender::fields(int index, double seconds) const
{
    if (settings_.photos.empty()) {
        FrameFields fields = settings_.track.at(seconds);
        fields.cameraName = settings_.cameraName;
        if (settings_.kind != PayloadKind::H264) {
            fields.width = std::uint16_t(settings_.width);
            fields.heightPixels = std::uint16_t(settings_.height);
        }
        fields.kind = settings_.kind;
        return fields;
    }
    const GeotaggedPhoto& photo = settings_.photos[std::size_t(index)];
    FrameFields fields = photo.fields;
    // A photo's own capture time wins; the track's clock only fills in for photos without one.
    if (!photo.hasTime)
        fields.time = settings_.track.startTime + seconds;
    if (!settings_.cameraName.empty())
        fields.cameraName = settings_.cameraName;
    fields.kind = settings_.kind;
    return fields;
}

std::string FrameSender::pictureName(int index) const
{
    if (settings_.photos.empty())
        return "picture " + std::to_string(index);
    return settings_.photos[std::size_t(index)].path;
}

// A count of 0 means all photos, or an endless stream when there are none. With 3 photos, a count
// of 5 gives 3, which keeps the index within the list.
int FrameSender::packetCount() const
{
    const int photos = int(settings_.photos.size());
    if (photos == 0)
        return settings_.count;
    return settings_.count == 0 ? photos : std::min(settings_.count, photos);
}

bool FrameSender::stream(int peer) const
{
    using Clock = std::chrono::steady_clock;
    const double interval = settings_.fps > 0 ? 1.0 / settings_.fps : 0.0;
    // Capture times step by the frame interval even when sending unpaced.
    const double timeStep = interval > 0 ? interval : 0.1;
    const Clock::time_point start = Clock::now();
    const int count = packetCount();
    for (int index = 0; count == 0 || index < count; ++index) {
        const std::string bytes = payload(index);
        // A receiver takes such a header for a broken one and drops the
        // connection, so the pictures after it would never arrive either.
        if (bytes.size() > settings_.maxPayload) {
            std::cerr << "framesender: " << pictureName(index) << " is " << bytes.size()
                      << " bytes, more than a receiver takes; skipped\n";
            // Skipping bypasses the sleep as well, but the index still advances, so later pictures
            // keep their capture times and their slots.
            continue;
        }
        const FrameFields frame = fields(index, index * timeStep);
        // A peer with a payload cap sends a larger picture in pieces, each
        // with the picture's header.
        const std::size_t piece = settings_.kind == PayloadKind::H264 && settings_.payloadCap > 0
                                      ? settings_.payloadCap
                                      : std::max<std::size_t>(bytes.size(), 1);
        // The body runs once even for an empty payload, which sends a bare header. With a cap of
        // 1000, 2500 bytes go out as 1000, 1000 and 500.
        std::size_t at = 0;
        do {
            if (!sendAll(peer, framePacket(frame, bytes.substr(at, piece), settings_.order)))
                return false;
            at += piece;
        } while (at < bytes.size());
        // Deadlines count from the start, so sending time does not add up to drift: at 10 fps the
        // wait after index 4 ends at 0.5 s. When sending falls behind, the deadline has passed and
        // the next picture follows at once.
        if (interval > 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(interval * (index + 1))));
    }
    return true;
}

}  // namespace orvane::framestream
