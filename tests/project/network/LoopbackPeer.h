#pragma once
// The peer side of a live stream for tests: listens on 127.0.0.1 (a free
// port), accepts the receiver's connections one at a time and sends what the
// test says. Every wait has a time-out, so a receiver that misbehaves fails
// the test instead of hanging it.

#include <chrono>
#include <cstdint>
#include <string>

namespace orvane::test {

class LoopbackPeer {
public:
    // Listens on `port`, or on a free one when it is 0.
    explicit LoopbackPeer(std::uint16_t port = 0);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t port() const { return port_; }

    // Waits for the next connection; false when none came in time.
    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Reads exactly `size` bytes from the current connection; what arrived
    // when the time ran out or the receiver closed.
    std::string receive(std::size_t size, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Accepts and checks the greeting line.
    bool acceptGreeted();
    bool send(const std::string& bytes);
    // True when the receiver closed the current connection within `timeout`.
    bool receiverClosed(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    void hangUp();

private:
    int listener_ = -1;
    int connection_ = -1;
    std::uint16_t port_ = 0;
};

// A loopback port that refuses every connection for as long as this lives:
// bound without listening, so the kernel hands it to no other process (to
// another test's peer or sender, which would answer in its place, as it may
// on a port that was merely free a moment ago). A LoopbackPeer of this test
// may still listen on it later.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::uint16_t port() const { return port_; }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

// A packet of a small raw picture (16 x 12, every byte `shade`) taken
// straight down from 90 m at a fixed spot, its header's time `time`: a frame
// the engine places. Without `fix`, its longitude is out of range: a frame
// without a GPS position.
std::string nadirRawPacket(double time, unsigned char shade, bool fix = true);

// A script-form project file naming the peer's address.
std::string writeNetworkProject(std::uint16_t port, const std::string& extraLines = std::string());

// Starts the frame sender program in the background with "--port 0
// --connections 1 --fps 0" before `arguments` (it ends by itself after one
// receiver, or after 30 s) and answers the port it listens on; 0, after a
// test failure, when it did not start within 10 s.
int startFrameSender(const std::string& program, const std::string& arguments);

}  // namespace orvane::test
