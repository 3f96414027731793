#pragma once
// The live peer's address and port, as the user types them and as project
// files hold them.

#include <QString>

#include <cstdint>
#include <string>

// True when `text` is an IPv4 or IPv6 address or a host name (letters,
// digits and hyphens in dot-separated labels, the last one not all digits).
bool isPeerAddress(const QString& text);

// The port `text` names: decimal digits only, 1 to 65535. 0 when it names
// no port.
std::uint16_t peerPortFrom(const QString& text);

// "address:port" for messages, with an IPv6 address in brackets.
QString peerEndpoint(const std::string& address, std::uint16_t port);
