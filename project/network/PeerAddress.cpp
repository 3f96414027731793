/*
 * Checks a typed peer address and port and joins the two for display. An address is sorted by its
 * characters: a colon leaves only IPv6, digits and dots alone leave only IPv4, and the rest must
 * be a host name. No name is looked up here, so a well-formed name may still lead nowhere.
 */
#include "project/network/PeerAddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kMaxNameLength = 253;
constexpr unsigned kMaxPort = 65535;

bool isHostName(const QString& text)
{
    // One to 63 characters, from 1 + 61 + 1, with no hyphen at either end.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (text.isEmpty() || text.size() > kMaxNameLength)
        return false;
    const QStringList labels = text.split(QLatin1Char('.'));
    for (const QString& part : labels) {
        if (!label.match(part).hasMatch())
            return false;
    }
    // A name of digits alone would be read as a number, not looked up.
    return !digits.match(labels.last()).hasMatch();
}

// Only the four-part form: "1.2.3" would quietly mean 1.2.0.3.
bool isIpv4Address(const QString& text)
{
    static const QRegularExpression quad(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    // The pattern lets 999 through as a part; QHostAddress then refuses it.
    return quad.match(text).hasMatch() && QHostAddress(text).protocol() == QAbstractSocket::IPv4Protocol;
}

}  // namespace

bool isPeerAddress(const QString& text)
{
    if (text.contains(QLatin1Char(':')))
        return QHostAddress(text).protocol() == QAbstractSocket::IPv6Protocol;
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    if (numeric.match(text).hasMatch())
        return isIpv4Address(text);
    return isHostName(text);
}

std::uint16_t peerPortFrom(const QString& text)
{
    // Five digits give at most 99999, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 5)
        return 0;
    unsigned port = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        port = port * 10 + unsigned(c.unicode() - '0');
    }
    // "70000" gets this far and is refused; "0" comes out as 0, which means no port as well.
    return port <= kMaxPort ? std::uint16_t(port) : 0;
}

QString peerEndpoint(const std::string& address, std::uint16_t port)
{
    const QString host = QString::fromLocal8Bit(address.c_str());
    // Without brackets the port would run into the address: "::1" and 80 become "[::1]:80".
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shown + QLatin1Char(':') + QString::number(port);
}
