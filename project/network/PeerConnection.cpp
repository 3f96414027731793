/*
 * Runs a non-blocking TCP socket whose waits go through poll, together with two eventfd counters
 * that other threads write to. The wake-up counter is never read, so once written it ends all
 * later waits; the nudge counter is read by the wait it ends. Socket calls are tried first, and
 * waitFor() is entered only when they would block. A wake during such a wait makes connect() and
 * sendAll() close the connection and fail, while readSome() answers TimedOut and keeps it open.
 */
#include "project/network/PeerConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Never negative, because poll takes a negative time-out as waiting without end.
    return left.count() > 0 ? int(left.count()) : 0;
}

struct AddressListDeleter {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

}  // namespace

PeerConnection::PeerConnection()
    : wakeup_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), nudge_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

PeerConnection::~PeerConnection()
{
    close();
    if (wakeup_ >= 0)
        ::close(wakeup_);
    if (nudge_ >= 0)
        ::close(nudge_);
}

void PeerConnection::close()
{
    if (socket_ >= 0)
        ::close(socket_);
    // -1 marks the connection as closed, so a second close() does nothing and no reused descriptor
    // is closed by mistake.
    socket_ = -1;
}

void PeerConnection::wake()
{
    // The counter stays non-zero, so every later poll returns at once too.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeup_, &one, sizeof one);
}

void PeerConnection::nudge()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(nudge_, &one, sizeof one);
}

bool PeerConnection::woken() const
{
    pollfd entry{wakeup_, POLLIN, 0};
    // A look without waiting; the counter is left unread, so the wake-up stays in force.
    return ::poll(&entry, 1, 0) > 0;
}

PeerConnection::Wait PeerConnection::waitFor(short events, Duration timeout, bool nudgeable)
{
    // Fixed before the loop, so that a wait restarted after a signal does not run longer.
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // The socket comes last, so that without one poll skips it.
        pollfd entries[3] = {{wakeup_, POLLIN, 0}, {nudgeable ? nudge_ : -1, POLLIN, 0}, {socket_, events, 0}};
        const int ready = ::poll(entries, socket_ >= 0 ? 3 : 2, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        // The wake-up is looked at before the nudge and the socket, and is told as a time-out even
        // when data is waiting.
        if (ready <= 0 || (entries[0].revents & POLLIN))
            return Wait::TimedOut;
        if (entries[1].revents & POLLIN) {
            // Taken, so the next wait waits again.
            std::uint64_t count = 0;
            // One read sets the counter back to zero, so several nudges before it end only one
            // wait.
            [[maybe_unused]] const ssize_t read = ::read(nudge_, &count, sizeof count);
            return Wait::Nudged;
        }
        // An error or hang-up counts as ready too; the socket call that follows finds out which it
        // is.
        return entries[2].revents != 0 ? Wait::Ready : Wait::TimedOut;
    }
}

void PeerConnection::pause(Duration duration)
{
    pollfd entry{wakeup_, POLLIN, 0};
    const Clock::time_point deadline = Clock::now() + duration;
    // Only the wake-up is polled, so a nudge does not shorten a pause and is kept for the next
    // read that waits.
    while (::poll(&entry, 1, remainingMs(deadline)) < 0 && errno == EINTR) {
    }
}

bool PeerConnection::connect(const std::string& host, std::uint16_t port, Duration timeout)
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    const std::unique_ptr<addrinfo, AddressListDeleter> addresses(found);

    socket_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0)
        return false;
    if (::connect(socket_, found->ai_addr, found->ai_addrlen) != 0) {
        if (errno != EINPROGRESS || waitFor(POLLOUT, timeout) != Wait::Ready) {
            close();
            return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        // A writable socket only says that the attempt is over; SO_ERROR tells whether it
        // succeeded.
        if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            close();
            return false;
        }
    }
    const int yes = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return true;
}

bool PeerConnection::sendAll(const std::string& bytes, Duration timeout)
{
    // One deadline for all the bytes: a peer that takes them in small pieces does not gain time
    // with each piece.
    const Clock::time_point deadline = Clock::now() + timeout;
    std::size_t sent = 0;
    while (socket_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a send to a departed peer into an error instead of a SIGPIPE, which
        // would end the process by default.
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (!(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ||
                   waitFor(POLLOUT, std::chrono::milliseconds(remainingMs(deadline))) != Wait::Ready) {
            // Part of the bytes may be out already, so the connection cannot be used for another
            // message; closing also ends the loop.
            close();
        }
    }
    return socket_ >= 0;
}

PeerConnection::ReadResult PeerConnection::readSome(char* data, std::size_t size, Duration timeout,
                                                    std::size_t& received)
{
    received = 0;
    // A second try only after the socket was reported readable.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (socket_ < 0)
            return ReadResult::Closed;
        ssize_t n;
        do {
            // Read before any wait, so data already there is returned at once and a pending nudge
            // stays for a later read.
            n = ::recv(socket_, data, size, 0);
        } while (n < 0 && errno == EINTR);
        if (n > 0) {
            received = std::size_t(n);
            return ReadResult::Data;
        }
        // Zero means the peer has finished sending; it is tested before errno, which recv sets
        // only on failure.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            close();
            return ReadResult::Closed;
        }
        // Reported readable and yet empty: answered as a time-out, possibly before `timeout` has
        // passed, rather than waiting a second time.
        if (attempt > 0)
            break;
        switch (waitFor(POLLIN, timeout, true)) {
        case Wait::Ready:
            // Leaves only the switch, so the loop goes on to its second recv.
            break;
        case Wait::TimedOut:
            return ReadResult::TimedOut;
        case Wait::Nudged:
            return ReadResult::Nudged;
        }
    }
    return ReadResult::TimedOut;
}
