#pragma once
// The benchmarks' stand-in peers listen where only this machine reaches
// them, at a port the system picks, and send what they are given whole.

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// A socket listening on 127.0.0.1 for one connection, and its port; -1 when
// the system refuses one.
inline int listenOnLoopback(std::uint16_t& port)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0)
        return -1;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listener;
}

// All of `bytes`, however the socket takes them; false once the receiver has
// gone.
inline bool sendAll(int fd, const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += std::size_t(n);
    }
    return true;
}

// The connection that comes to `listener` within `waitMs`, once it has sent
// the project's greeting line ("DatasetNetwork" and a line feed); -1 when
// none comes or it greets with less.
inline int acceptGreeted(int listener, int waitMs)
{
    pollfd entry{listener, POLLIN, 0};
    if (::poll(&entry, 1, waitMs) <= 0)
        return -1;
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    char greeting[15];
    if (connection >= 0 && ::recv(connection, greeting, sizeof greeting, MSG_WAITALL) == sizeof greeting)
        return connection;
    if (connection >= 0)
        ::close(connection);
    return -1;
}
