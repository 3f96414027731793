#pragma once

#include <QHostAddress>
#include <QString>

namespace core {

// An address of this computer or of the networks it is on, which no one on
// the internet should send a request to: unspecified, loopback, link-local
// and private (IPv4 RFC 1918 and shared address space, IPv6 unique and
// site-local), IPv4 also when written as an IPv6 address.
bool IsLocalAddress(const QHostAddress& address);

// A URL host, as libcurl writes it (IPv6 between brackets), that names such
// an address by itself: the address, or "localhost" and the names below it.
bool IsLocalHost(const QString& host);

}  // namespace core
