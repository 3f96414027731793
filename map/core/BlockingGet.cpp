/*
 * Runs one HTTP GET over a socket and holds the caller in a nested event loop until the answer is
 * complete, the time runs out or the caller gives up. BlockingGet builds an Exchange, which
 * prepares the request bytes and connects the socket's signals; after Start, those signals lead
 * through Connected, Send and Read to End. For https through an HTTP proxy, a CONNECT exchange and
 * the TLS handshake come before the request. End settles the result once and quits the loop
 * through onEnd.
 */
#include "map/core/BlockingGet.h"

#include "map/core/HttpResponseReader.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace core {

namespace {

constexpr int kAbandonPollMs = 25;
// What the socket may buffer between two reads of ours.
constexpr qint64 kSocketBufferBytes = 1 << 20;

// The host as a request names it: an IPv6 address in brackets.
QByteArray requestHost(const QString& host)
{
    // "::1" becomes "[::1]"; without brackets its colons could not be told from the one before a
    // port.
    const QByteArray name = host.toLatin1();
    return host.contains(QLatin1Char(':')) ? '[' + name + ']' : name;
}

// Host, and port when it is not the scheme's own.
QByteArray hostField(const QUrl& url, quint16 defaultPort)
{
    QByteArray host = requestHost(url.host(QUrl::FullyEncoded));
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray requestBytes(const QNetworkRequest& request, const QByteArray& target, const QByteArray& host)
{
    // The caller's raw headers follow Host unchanged. One connection serves one request, so the
    // server is asked to close it afterwards.
    QByteArray bytes = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const QByteArray& name : request.rawHeaderList())
        bytes += name + ": " + request.rawHeader(name) + "\r\n";
    return bytes + "Connection: close\r\n\r\n";
}

// One exchange on one connection, driven by the socket's signals in the
// calling thread's event loop.
class Exchange {
public:
    // The tunnel's reader expects a head without a body, since TLS bytes follow the proxy's answer
    // to CONNECT.
    Exchange(const QNetworkRequest& request, const QNetworkProxy& proxy, qint64 maxBodyBytes)
        : reader_(maxBodyBytes), tunnelReader_(0, true)
    {
        const QUrl url = request.url();
        secure_ = url.scheme() == QLatin1String("https");
        const quint16 defaultPort = secure_ ? 443 : 80;
        host_ = url.host(QUrl::FullyEncoded);
        port_ = url.port(defaultPort);
        viaProxy_ = proxy.type() == QNetworkProxy::HttpProxy;
        const QByteArray host = hostField(url, defaultPort);
        // A proxy takes a plain request with the whole address in it.
        QByteArray target = viaProxy_ && !secure_ ? url.toEncoded(QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                                  : url.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (!(viaProxy_ && !secure_) && url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        request_ = requestBytes(request, target, host);
        valid_ = (secure_ || url.scheme() == QLatin1String("http")) && !host_.isEmpty();

        socket_.setReadBufferSize(kSocketBufferBytes);
        // The socket handles SOCKS5 itself, but the HTTP proxy's protocol is spoken by this class.
        // An explicit NoProxy also keeps an application-wide proxy from being applied.
        socket_.setProxy(proxy.type() == QNetworkProxy::Socks5Proxy ? proxy : QNetworkProxy(QNetworkProxy::NoProxy));
        proxyHost_ = proxy.hostName();
        proxyPort_ = proxy.port();
        QObject::connect(&socket_, &QAbstractSocket::connected, [this] { Connected(); });
        QObject::connect(&socket_, &QSslSocket::encrypted, [this] { Send(); });
        QObject::connect(&socket_, &QIODevice::readyRead, [this] { Read(); });
        QObject::connect(&socket_, &QAbstractSocket::disconnected, [this] { Closed(); });
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
            // A close by the server is reported as an error although it may be the normal end of
            // an answer, so Closed() decides. It may run again on disconnected, which End()
            // tolerates.
            if (error == QAbstractSocket::RemoteHostClosedError)
                Closed();
            else
                End(false);
        });
    }

    // Aborting may emit disconnected and so reach onEnd; whatever that callback captures must
    // outlive the exchange, as the loop in BlockingGet does.
    ~Exchange() { socket_.abort(); }

    bool Start()
    {
        if (!valid_)
            return false;
        if (viaProxy_)
            socket_.connectToHost(proxyHost_, proxyPort_);
        else if (secure_)
            socket_.connectToHostEncrypted(host_, port_);
        else
            socket_.connectToHost(host_, port_);
        return true;
    }

    bool Finished() const { return finished_; }
    bool Succeeded() const { return succeeded_; }
    const HttpResponseReader& Reader() const { return reader_; }
    // Called when the exchange ends.
    std::function<void()> onEnd;

private:
    void Connected()
    {
        // A direct https connection matches neither branch: its request waits for the encrypted
        // signal.
        if (viaProxy_ && secure_) {
            const QByteArray authority = requestHost(host_) + ':' + QByteArray::number(port_);
            socket_.write("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n");
            tunnelling_ = true;
        } else if (!secure_) {
            Send();
        }
    }

    void Send()
    {
        sent_ = true;
        socket_.write(request_);
    }

    void Read()
    {
        const QByteArray bytes = socket_.readAll();
        if (tunnelling_) {
            const HttpResponseReader::State state = tunnelReader_.Feed(bytes);
            if (state == HttpResponseReader::State::Failed)
                return End(false);
            if (state == HttpResponseReader::State::Done) {
                tunnelling_ = false;
                if (tunnelReader_.Status() / 100 != 2)
                    return End(false);
                // The socket was connected to the proxy's name, so the certificate must be checked
                // against the real host, set before the handshake starts.
                socket_.setPeerVerifyName(host_);
                socket_.startClientEncryption();
            }
            return;
        }
        // Bytes that arrive before the request was sent cannot be an answer to it.
        if (!sent_)
            return End(false);
        switch (reader_.Feed(bytes)) {
        case HttpResponseReader::State::Failed:
            return End(false);
        case HttpResponseReader::State::Done:
            return End(true);
        case HttpResponseReader::State::Reading:
            return;
        }
    }

    void Closed()
    {
        // Bytes still buffered may complete or fail the answer, so they are read first. Only then
        // is the reader told that no more will come; a close before the request or inside the
        // tunnel setup is a failure.
        if (socket_.bytesAvailable() > 0)
            Read();
        if (finished_)
            return;
        End(sent_ && !tunnelling_ && reader_.Close() == HttpResponseReader::State::Done);
    }

    void End(bool succeeded)
    {
        // The first outcome stands, whatever signals the socket still emits.
        if (finished_)
            return;
        finished_ = true;
        succeeded_ = succeeded;
        if (onEnd)
            onEnd();
    }

    QByteArray request_;
    QString host_;
    quint16 port_ = 0;
    QString proxyHost_;
    quint16 proxyPort_ = 0;
    bool secure_ = false;
    bool viaProxy_ = false;
    bool valid_ = false;
    bool tunnelling_ = false;
    bool sent_ = false;
    bool finished_ = false;
    bool succeeded_ = false;
    HttpResponseReader reader_;
    HttpResponseReader tunnelReader_;
    QSslSocket socket_;
};

}  // namespace

GetResult BlockingGet(const QNetworkRequest& request, const QNetworkProxy& proxy, int timeoutMs,
                      const std::function<bool()>& abandoned, qint64 maxBodyBytes)
{
    GetResult result;
    if (abandoned && abandoned()) {
        result.outcome = GetResult::Abandoned;
        return result;
    }

    QEventLoop loop;
    Exchange exchange(request, proxy, maxBodyBytes);
    // Set before Start(), so that an end reported while connecting is not missed.
    exchange.onEnd = [&loop] { loop.quit(); };
    if (!exchange.Start())
        return result;

    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the time-out is a promise to
    // wait at least that long.
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    if (abandoned) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (abandoned())
                loop.quit();
        });
        poll.start(kAbandonPollMs);
    }

    // Even a precise timer fires a few milliseconds early on a busy machine;
    // the steady clock decides when the time-out has really passed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before each wait, so an exchange that has already ended never
    // enters the loop. Rounding up turns 0.4 ms left into a 1 ms wait; rounding down would give 0
    // and time out early.
    while (!exchange.Finished() && !(abandoned && abandoned())) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        deadline.start(static_cast<int>(left.count()));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!exchange.Finished()) {
        // A finished exchange wins over both other outcomes, and abandonment wins over a time-out
        // when both hold.
        result.outcome = abandoned && abandoned() ? GetResult::Abandoned : GetResult::TimedOut;
    } else if (!exchange.Succeeded() || exchange.Reader().Status() / 100 != 2) {
        result.outcome = GetResult::Error;
    } else {
        result.outcome = GetResult::Ok;
        result.body = exchange.Reader().Body();
    }
    return result;
}

}  // namespace core
