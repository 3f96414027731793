#pragma once
// A loopback HTTP tile server for tests, used as the map engine's proxy, so
// that tile URLs keep their real hosts and paths: plain requests arrive in
// proxy form ("GET http://host/path"), secure ones as a CONNECT tunnel that
// the server answers with TLS once enableTls() has made a certificate. It
// serves generated PNG or JPEG tiles, or any status, an empty or HTML body,
// or a redirect, after a delay; it keeps connections open between requests,
// logs every request, counts the connections it accepted, and it can be
// stopped and started again on the same port. It runs on a thread of its own, so a test may
// block in a fetch while the server answers; the application object
// (coreApp() or guiApp()) must exist before the first call.

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QString>

#include <chrono>
#include <memory>

namespace orvane::test {

struct TileReply {
    // Unframed: the bytes without a length, then the connection closed.
    // The streams never end by themselves: header lines without end, a body
    // without a length and without end, or a body of HugeBodyBytes with its
    // length. They are written as the client reads them.
    // Redirect: bytes hold the "Location". Verbatim: bytes are the whole
    // answer, status line and head included, then the connection closed.
    enum class Body { Png, Jpeg, Empty, Html, Bytes, Unframed, EndlessHeaders, EndlessBody, HugeBody, Redirect, Verbatim };
    static constexpr qint64 HugeBodyBytes = qint64(300) << 20;
    int status = 200;
    Body body = Body::Png;
    QByteArray bytes;  // sent as they are for Body::Bytes and Body::Unframed
    int delayMs = 0;

    static TileReply png(int delayMs = 0) { return {200, Body::Png, {}, delayMs}; }
    static TileReply jpeg(int delayMs = 0) { return {200, Body::Jpeg, {}, delayMs}; }
    static TileReply status404() { return {404, Body::Html, {}, 0}; }
    static TileReply emptyBody() { return {200, Body::Empty, {}, 0}; }
    static TileReply htmlPage() { return {200, Body::Html, {}, 0}; }
    static TileReply raw(const QByteArray& bytes, int status = 200) { return {status, Body::Bytes, bytes, 0}; }
    static TileReply unframed(const QByteArray& bytes) { return {200, Body::Unframed, bytes, 0}; }
    static TileReply stream(Body endless) { return {200, endless, {}, 0}; }
    static TileReply redirect(const QByteArray& location, int status = 301) { return {status, Body::Redirect, location, 0}; }
    static TileReply verbatim(const QByteArray& answer) { return {200, Body::Verbatim, answer, 0}; }
};

struct LoggedRequest {
    QByteArray method;
    // Absolute: scheme, host, path and query as the client asked for them.
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::chrono::steady_clock::time_point at;

    // The value of a header (name compared without case); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

class TileServer {
public:
    TileServer();
    ~TileServer();
    TileServer(const TileServer&) = delete;
    TileServer& operator=(const TileServer&) = delete;

    // Listens on 127.0.0.1; a restart takes the port of the first start.
    bool start();
    // Closes the port and drops every connection: clients then get refused.
    void stop();
    bool isRunning() const;
    quint16 port() const;
    QNetworkProxy proxy() const;

    // Makes a throw-away certificate with the openssl program so secure
    // URLs of the tile, map page and geocoder hosts the tests use are
    // served too; trustCertificate() lets the map engine accept it.
    bool enableTls();
    // The certificate as a PEM file; empty before enableTls().
    QString certificateFile() const;
    // The map engine's tile service trusts this server's certificate (and
    // no other).
    void trustCertificate() const;

    void setDefaultReply(const TileReply& reply);
    // URLs containing urlPart get this reply; the rule set last wins.
    void setReply(const QString& urlPart, const TileReply& reply);
    // The first `count` requests for each URL, counted from this call, get
    // `failure`; later ones the reply the rules give. A flaky server.
    void failFirst(int count, const TileReply& failure);
    // Also ends failFirst.
    void clearReplies();

    QList<LoggedRequest> requests() const;
    int requestCount() const;
    int requestCount(const QString& urlPart) const;
    void clearRequests();
    // Most requests answered at the same time since the last clearRequests.
    int maxConcurrent() const;
    // Connections accepted since the last clearRequests.
    int connectionCount() const;

    // The bytes the server sends for that URL with a Png or Jpeg body.
    static QByteArray tileBytes(const QString& url, TileReply::Body body);

    class Worker;

private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace orvane::test
