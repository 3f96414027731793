/*
 * Judges hosts by their written form alone; no name is resolved. IsLocalHost passes anything that
 * parses as an address to IsLocalAddress and compares the rest with the localhost names.
 */
#include "map/core/LocalAddress.h"

#include <algorithm>
#include <utility>

namespace core {

bool IsLocalAddress(const QHostAddress& address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4) {
        static const std::pair<QHostAddress, int> localNetworks[] = {
            {QHostAddress(QStringLiteral("0.0.0.0")), 8},     {QHostAddress(QStringLiteral("10.0.0.0")), 8},
            {QHostAddress(QStringLiteral("100.64.0.0")), 10}, {QHostAddress(QStringLiteral("127.0.0.0")), 8},
            {QHostAddress(QStringLiteral("169.254.0.0")), 16}, {QHostAddress(QStringLiteral("172.16.0.0")), 12},
            {QHostAddress(QStringLiteral("192.168.0.0")), 16}};
        // Rebuilt as pure IPv4, because isInSubnet does not match across protocols.
        const QHostAddress plain(ipv4);
        return std::any_of(std::begin(localNetworks), std::end(localNetworks),
                           [&](const auto& network) { return plain.isInSubnet(network.first, network.second); });
    }
    return address.protocol() == QAbstractSocket::IPv6Protocol
           && (address == QHostAddress(QHostAddress::AnyIPv6) || address.isLoopback() || address.isLinkLocal()
               || address.isSiteLocal() || address.isUniqueLocalUnicast());
}

bool IsLocalHost(const QString& host)
{
    QString name = host.toLower();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    QHostAddress address;
    if (address.setAddress(name))
        return IsLocalAddress(address);
    // A fully qualified "localhost." is the same name.
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // The leading dot of the suffix keeps names such as "mylocalhost" out.
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"));
}

}  // namespace core
