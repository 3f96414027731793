#pragma once
// The receiver's TCP connection to the live peer. Every wait is bounded and
// also ends at once when wake() is called from another thread, so the
// receive thread sees a stop request without waiting out a time-out. A
// read's wait also ends, once, when nudge() is called, so the receive thread
// sees a request of another thread promptly.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class PeerConnection {
public:
    using Duration = std::chrono::milliseconds;

    PeerConnection();
    ~PeerConnection();
    PeerConnection(const PeerConnection&) = delete;
    PeerConnection& operator=(const PeerConnection&) = delete;

    // Connects to host:port within `timeout`; host is an address or a name.
    bool connect(const std::string& host, std::uint16_t port, Duration timeout);
    bool connected() const { return socket_ >= 0; }
    void close();

    // Sends all of `bytes`; false (and closed) when the peer is gone or does
    // not take them within `timeout`.
    bool sendAll(const std::string& bytes, Duration timeout);

    enum class ReadResult { Data, TimedOut, Closed, Nudged };
    // Reads what is waiting, at most `size` bytes, waiting up to `timeout`
    // for the first. Closed when the peer left or the connection failed
    // (the connection is then closed); Nudged when nudge() ended the wait,
    // after which later reads wait again.
    ReadResult readSome(char* data, std::size_t size, Duration timeout, std::size_t& received);

    // Sleeps up to `duration`, or less when woken.
    void pause(Duration duration);

    // Ends the current and every later wait at once; thread-safe.
    void wake();
    bool woken() const;
    // Ends the current or next wait of a read; thread-safe.
    void nudge();

private:
    enum class Wait { Ready, TimedOut, Nudged };
    // Waits for `events` on the socket or the wake-up, and when `nudgeable`
    // the nudge; Ready when the socket is ready.
    Wait waitFor(short events, Duration timeout, bool nudgeable = false);

    int socket_ = -1;
    int wakeup_ = -1;
    int nudge_ = -1;
};
