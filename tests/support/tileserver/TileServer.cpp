/*
 * Answers a client as its HTTP proxy on a separate thread and records what was asked. The public
 * calls either take the mutex of the shared State and read or change it directly, or hand work to
 * the server thread through Worker::onThread() and block until it has run. On that thread Engine
 * accepts sockets and gives each a Connection, which parses requests, picks replies from State and
 * writes them after their delay. The port is 0 until the first successful start(), so proxy() is
 * useful after that.
 */
#include "tests/support/tileserver/TileServer.h"

#include "map/core/TileService.h"
#include "tests/support/PictureBytes.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace orvane::test {

namespace {

constexpr int kTileSide = 256;

// Shared by the calling threads and the server thread; both hold mutex while they touch the other
// fields.
struct State {
    std::mutex mutex;
    TileReply defaultReply = TileReply::png();
    std::vector<std::pair<QString, TileReply>> rules;
    int failuresPerUrl = 0;
    TileReply failure;
    // Counted by full URL for failFirst(), also while no failures are asked for.
    QHash<QString, int> requestsPerUrl;
    QList<LoggedRequest> log;
    // Requests whose reply is chosen but not finished, the delay included. serve() raises it;
    // answer() lowers it, or finish() when the connection ends first.
    int inFlight = 0;
    int maxInFlight = 0;
    int connections = 0;
    QSslCertificate certificate;
    QSslKey key;
    QString certificateFile;
    // Owns the directory that certificateFile lies in. Destroying it removes the PEM files, so it
    // has to live as long as the path is handed out.
    std::unique_ptr<QTemporaryDir> certificateDir;
    // Kept after close(), so that a restart can ask for the same port.
    quint16 port = 0;
};

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray htmlPage()
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><title>Sign in</title></head>"
                             "<body><p>Please sign in to use this network.</p></body></html>");
}

// Accepts connections as QSslSocket, which speaks plain TCP until encryption is started, so one
// port serves both plain requests and tunnels. Engine's static_cast relies on this type.
class SslServer : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (socket->setSocketDescriptor(descriptor))
            addPendingConnection(socket);
        else
            delete socket;
    }
};

// One client connection: parses requests one after the other and answers
// each after its delay.
class Connection : public QObject {
public:
    // Takes the socket over from the listening server, so that it is destroyed with this object. A
    // disconnect and a socket error both lead to finish().
    Connection(QSslSocket* socket, State& state, QObject* parent) : QObject(parent), socket_(socket), state_(state)
    {
        socket_->setParent(this);
        connect(socket_, &QSslSocket::readyRead, this, &Connection::readMore);
        connect(socket_, &QSslSocket::disconnected, this, &Connection::finish);
        connect(socket_, &QAbstractSocket::errorOccurred, this,
                &Connection::finish);
    }

    void abort()
    {
        // The abort may already run finish() through the disconnected signal. The direct call then
        // finds answering_ false and leaves the count alone.
        socket_->abort();
        finish();
    }

private:
    void finish()
    {
        // The connection ended with a request still counted. Clearing the flag first lowers the
        // count once, even when an error and a disconnect both arrive.
        if (answering_) {
            answering_ = false;
            std::lock_guard<std::mutex> lock(state_.mutex);
            --state_.inFlight;
        }
        // Deferred, because this runs inside signals of the socket, which is a child of this
        // object and must outlive its own signal.
        deleteLater();
    }

    void readMore()
    {
        buffer_ += socket_->readAll();
        serveBuffered();
    }

    // Serves buffered requests until one has to wait for its delay. The rest stay in the buffer
    // and answer() comes back here, so pipelined requests are answered in the order they came.
    void serveBuffered()
    {
        while (!answering_) {
            // A head can arrive in pieces; without its blank line it stays in the buffer until
            // more bytes come.
            const int end = buffer_.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer_.left(end).split('\n');
            // The head goes before serve() runs, because serve() takes the request's body off the
            // front of the buffer.
            buffer_.remove(0, end + 4);
            serve(lines);
        }
    }

    // Logs the request and chooses its reply. A CONNECT is settled here at once, without rules,
    // delay or in-flight count; other requests pass through a timer to answer().
    void serve(const QList<QByteArray>& lines)
    {
        // value() gives an empty entry where the line has too few parts, so a malformed request
        // line does not index out of range.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        LoggedRequest logged;
        logged.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            // The first colon ends the name, so "Host: a:80" keeps "a:80" as its value. Lines
            // without a name are skipped.
            const int colon = line.indexOf(':');
            if (colon > 0)
                logged.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const int bodyLength = logged.header("Content-Length").toInt();
        buffer_.remove(0, std::min(bodyLength, buffer_.size()));
        logged.at = std::chrono::steady_clock::now();

        if (logged.method == "CONNECT") {
            tunnelHost_ = QString::fromLatin1(target.left(target.lastIndexOf(':')));
            logged.url = QStringLiteral("https://") + tunnelHost_ + QLatin1Char('/');
            bool tls = false;
            {
                std::lock_guard<std::mutex> lock(state_.mutex);
                state_.log.append(logged);
                tls = !state_.certificate.isNull();
                if (tls) {
                    socket_->setLocalCertificate(state_.certificate);
                    socket_->setPrivateKey(state_.key);
                }
            }
            // Without a certificate there is nothing to serve TLS with, so the tunnel is refused
            // as a gateway error.
            if (!tls) {
                socket_->write("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket_->disconnectFromHost();
                return;
            }
            // This answer goes out in clear, and the client's handshake follows it. What arrives
            // afterwards reaches readMore() decrypted.
            socket_->write("HTTP/1.1 200 Connection established\r\n\r\n");
            socket_->startServerEncryption();
            return;
        }

        // Inside a tunnel the target is just a path, so the host comes from the CONNECT. A plain
        // proxy request carries the whole URL, and a direct one is completed from its Host header.
        if (!tunnelHost_.isEmpty())
            logged.url = QStringLiteral("https://") + tunnelHost_ + QString::fromLatin1(target);
        else if (target.startsWith("http://") || target.startsWith("https://"))
            logged.url = QString::fromLatin1(target);
        else
            logged.url = QStringLiteral("http://") + QString::fromLatin1(logged.header("Host")) + QString::fromLatin1(target);

        TileReply reply;
        {
            std::lock_guard<std::mutex> lock(state_.mutex);
            state_.log.append(logged);
            // The reply is copied under the lock, so rules changed during the delay do not alter a
            // request already taken.
            reply = state_.defaultReply;
            for (auto it = state_.rules.rbegin(); it != state_.rules.rend(); ++it) {
                if (logged.url.contains(it->first)) {
                    reply = it->second;
                    break;
                }
            }
            // The failure overrides a matching rule too. With failuresPerUrl at 2, the first two
            // requests see counts 0 and 1 and fail; the third sees 2 and keeps the reply chosen
            // above.
            if (state_.requestsPerUrl[logged.url]++ < state_.failuresPerUrl)
                reply = state_.failure;
            state_.maxInFlight = std::max(state_.maxInFlight, ++state_.inFlight);
        }
        // Holds back the next buffered request until this one is answered.
        answering_ = true;
        const QString url = logged.url;
        // Answered when the delay says, not up to 5 % later as a coarse timer may.
        QTimer::singleShot(reply.delayMs, Qt::PreciseTimer, this, [this, url, reply] { answer(url, reply); });
    }

    // Replies with a length reach the end, release the in-flight count and go on with the buffer.
    // Those that close the connection or stream return early with answering_ still set, so no
    // later request is served and finish() lowers the count.
    void answer(const QString& url, const TileReply& reply)
    {
        QByteArray body;
        QByteArray extra;
        QByteArray type = "application/octet-stream";
        switch (reply.body) {
        case TileReply::Body::Png:
            body = TileServer::tileBytes(url, reply.body);
            type = "image/png";
            break;
        case TileReply::Body::Jpeg:
            body = TileServer::tileBytes(url, reply.body);
            type = "image/jpeg";
            break;
        case TileReply::Body::Html:
            body = htmlPage();
            type = "text/html";
            break;
        case TileReply::Body::Empty:
            break;
        case TileReply::Body::Bytes:
            body = reply.bytes;
            break;
        case TileReply::Body::Redirect:
            extra = "Location: " + reply.bytes + "\r\n";
            break;
        case TileReply::Body::Verbatim:
            socket_->write(reply.bytes);
            // Closes after the pending bytes have been sent, so the answer is not cut.
            socket_->disconnectFromHost();
            return;
        case TileReply::Body::Unframed:
            socket_->write(statusLine(reply) + "Content-Type: image/png\r\nConnection: close\r\n\r\n" + reply.bytes);
            socket_->disconnectFromHost();
            return;
        case TileReply::Body::EndlessHeaders:
        case TileReply::Body::EndlessBody:
        case TileReply::Body::HugeBody:
            startStream(reply);
            return;
        }
        QByteArray head = statusLine(reply);
        // The length tells the client where the body ends, which lets it use the connection again.
        head += extra + "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: keep-alive\r\n\r\n";
        socket_->write(head + body);
        {
            std::lock_guard<std::mutex> lock(state_.mutex);
            --state_.inFlight;
        }
        // Must be false before serveBuffered(), whose loop does not run otherwise.
        answering_ = false;
        serveBuffered();
    }

    static QByteArray statusLine(const TileReply& reply)
    {
        return "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    }

    // Writes the stream as the client takes it, so the server itself holds
    // little; it ends when the client goes.
    void startStream(const TileReply& reply)
    {
        // For EndlessHeaders the head gets no closing blank line, so each chunk reads as one more
        // header line.
        QByteArray head = statusLine(reply);
        if (reply.body == TileReply::Body::HugeBody)
            head += "Content-Type: image/png\r\nContent-Length: " + QByteArray::number(TileReply::HugeBodyBytes) + "\r\n\r\n";
        else if (reply.body == TileReply::Body::EndlessBody)
            head += "Content-Type: image/png\r\nConnection: close\r\n\r\n";
        const QByteArray chunk = reply.body == TileReply::Body::EndlessHeaders
                                     ? QByteArray("X-Filler: ") + QByteArray(1000, 'h') + "\r\n"
                                     : QByteArray(64 * 1024, 'b');
        streamLeft_ = reply.body == TileReply::Body::HugeBody ? TileReply::HugeBodyBytes : -1;
        socket_->write(head);
        const auto more = [this, chunk] {
            // The limit is checked before each chunk, so the pending bytes can pass 256 KiB by
            // less than one chunk. bytesWritten resumes the loop as the client reads.
            while (socket_->bytesToWrite() < 256 * 1024 && streamLeft_ != 0) {
                // HugeBody's 314572800 bytes make 4800 whole chunks of 65536; the minimum would
                // shorten a last partial one.
                const qint64 n = streamLeft_ < 0 ? chunk.size() : std::min<qint64>(chunk.size(), streamLeft_);
                socket_->write(chunk.constData(), n);
                if (streamLeft_ > 0)
                    streamLeft_ -= n;
            }
        };
        connect(socket_, &QIODevice::bytesWritten, this, more);
        more();
    }

    QSslSocket* socket_;
    State& state_;
    QByteArray buffer_;
    // Set by CONNECT and kept for the rest of the connection; empty means plain requests.
    QString tunnelHost_;
    // While true, this connection accounts for one of state_.inFlight.
    bool answering_ = false;
    // Body bytes a stream still has to write; negative means without end, 0 that nothing is left.
    qint64 streamLeft_ = 0;
};

// Lives on the server thread: the listening socket and the connections.
class Engine : public QObject {
    Q_OBJECT
public:
    explicit Engine(State& state) : state_(state)
    {
        // moveToThread() takes children along but not plain members, so the server needs this
        // parent to reach the thread. As a member it is destroyed before QObject deletes the
        // remaining children.
        server_.setParent(this);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connections_.append(new Connection(static_cast<QSslSocket*>(socket), state_, this));
                std::lock_guard<std::mutex> lock(state_.mutex);
                ++state_.connections;
            }
        });
    }

    // Port 0 lets the system choose a free one, which is then stored for proxy() and later starts.
    // Listening already counts as success.
    bool listen(quint16 port)
    {
        if (server_.isListening())
            return true;
        if (!server_.listen(QHostAddress::LocalHost, port))
            return false;
        std::lock_guard<std::mutex> lock(state_.mutex);
        state_.port = server_.serverPort();
        return true;
    }

    void close()
    {
        // This stops new connections but leaves accepted ones open, hence the aborts. The pointers
        // of connections that have already been deleted are null and are skipped.
        server_.close();
        for (const QPointer<Connection>& connection : qAsConst(connections_)) {
            if (connection)
                connection->abort();
        }
        connections_.clear();
    }

    bool isListening() const { return server_.isListening(); }

    // Work for the server thread, handed over under a standard mutex so
    // that ThreadSanitizer sees the hand-over (Qt's own locks it cannot).
    void post(std::function<void()> work)
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        work_.push_back(std::move(work));
    }
    Q_INVOKABLE void runPosted()
    {
        // The queue is swapped out so that the work runs without the lock and post() need not wait
        // for it. One call may run several posts; a later queued call then finds the queue empty.
        std::deque<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(workMutex_);
            work.swap(work_);
        }
        for (const auto& w : work)
            w();
    }

private:
    std::mutex workMutex_;
    std::deque<std::function<void()>> work_;
    State& state_;
    SslServer server_;
    QList<QPointer<Connection>> connections_;
};

}  // namespace

// Ties the shared state, the thread and the engine together. The engine refers to state, so it has
// to be gone before state is destroyed.
class TileServer::Worker {
public:
    Worker()
    {
        engine = new Engine(state);
        engine->moveToThread(&thread);
        // Once the thread has run, the engine is deleted on it as it finishes, since its sockets
        // belong to that thread.
        QObject::connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
    }
    ~Worker()
    {
        // The sockets are closed on their own thread, and wait() holds until the engine is
        // deleted. A thread that was not started emits no finished signal, so the engine is
        // deleted directly.
        if (thread.isRunning()) {
            onThread([this] { engine->close(); });
            thread.quit();
            thread.wait();
        } else {
            delete engine;
        }
    }

    // The thread starts with the first call, when the test has made its
    // application object.
    template <typename Work>
    void onThread(Work work)
    {
        if (!thread.isRunning())
            thread.start();
        // The posted work refers to these locals, which is sound because this call does not return
        // before done is set.
        std::mutex doneMutex;
        std::condition_variable doneCondition;
        bool done = false;
        engine->post([&] {
            work();
            // Notifying under the lock keeps the waiter from returning and destroying the
            // condition while it is still in use.
            std::lock_guard<std::mutex> lock(doneMutex);
            done = true;
            doneCondition.notify_all();
        });
        // Queued to the engine's thread. A call from that thread itself would wait for its own
        // event loop and not return.
        QMetaObject::invokeMethod(engine, "runPosted", Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(doneMutex);
        // The predicate covers work that finished before the wait began, as well as spurious
        // wake-ups.
        doneCondition.wait(lock, [&] { return done; });
    }

    State state;
    QThread thread;
    Engine* engine;
};

QByteArray LoggedRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

// Tells an absent header from one with an empty value, which header() returns alike.
bool LoggedRequest::hasHeader(const QByteArray& name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

TileServer::TileServer() : worker_(std::make_unique<Worker>()) {}

// Defined here because the unique_ptr needs the complete Worker to delete it.
TileServer::~TileServer() = default;

bool TileServer::start()
{
    bool ok = false;
    // 0 before the first start, so the system chooses; if it gave 40123, a start after stop() asks
    // for 40123 again.
    const quint16 previous = port();
    worker_->onThread([&] { ok = worker_->engine->listen(previous); });
    return ok;
}

void TileServer::stop()
{
    worker_->onThread([&] { worker_->engine->close(); });
}

bool TileServer::isRunning() const
{
    // Asked on the server thread, where the listening socket lives; this starts the thread if
    // nothing has yet.
    bool listening = false;
    worker_->onThread([&] { listening = worker_->engine->isListening(); });
    return listening;
}

quint16 TileServer::port() const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return worker_->state.port;
}

QNetworkProxy TileServer::proxy() const
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port());
}

// Blocks for up to a minute while openssl runs. State changes after the key and certificate have
// both loaded, so a failure leaves the earlier ones in place. A tunnel reads them at its CONNECT,
// so this may come before or after start().
bool TileServer::enableTls()
{
    if (!QSslSocket::supportsSsl())
        return false;
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        return false;
    const QString keyFile = dir->filePath(QStringLiteral("key.pem"));
    const QString certFile = dir->filePath(QStringLiteral("cert.pem"));
    // The secure hosts the map engine and the tests ask for.
    const QString names = QStringLiteral(
        "subjectAltName=DNS:tileserver,DNS:*.google.com,DNS:*.google.cn,DNS:*.google.co.kr,DNS:*.gmaptiles.co.kr,"
        "DNS:*.tile.openstreetmap.org,DNS:*.openstreetmap.org");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=tileserver"),
                   QStringLiteral("-addext"), names});
    // waitForFinished() is also false when the program could not be started.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return false;
    QFile keyIn(keyFile);
    QFile certIn(certFile);
    if (!keyIn.open(QIODevice::ReadOnly) || !certIn.open(QIODevice::ReadOnly))
        return false;
    // The algorithm has to match the "ec" key requested above, or the key does not load.
    const QSslKey key(keyIn.readAll(), QSsl::Ec);
    const QSslCertificate certificate(certIn.readAll());
    if (key.isNull() || certificate.isNull())
        return false;
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    worker_->state.key = key;
    worker_->state.certificate = certificate;
    worker_->state.certificateFile = certFile;
    worker_->state.certificateDir = std::move(dir);
    return true;
}

QString TileServer::certificateFile() const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return worker_->state.certificateFile;
}

void TileServer::trustCertificate() const
{
    // Passes on the path, not the contents, so enableTls() has to succeed first.
    core::TileService::Global()->SetCertificateAuthorities(certificateFile());
}

void TileServer::setDefaultReply(const TileReply& reply)
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    worker_->state.defaultReply = reply;
}

void TileServer::setReply(const QString& urlPart, const TileReply& reply)
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    worker_->state.rules.emplace_back(urlPart, reply);
}

void TileServer::failFirst(int count, const TileReply& failure)
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    worker_->state.failuresPerUrl = count;
    worker_->state.failure = failure;
    // Requests are counted even while no failures are set, so old counts would use up the new
    // ones.
    worker_->state.requestsPerUrl.clear();
}

void TileServer::clearReplies()
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    worker_->state.rules.clear();
    // With a limit of 0 the counts per URL no longer matter, so they can stay until the next
    // failFirst().
    worker_->state.failuresPerUrl = 0;
    worker_->state.defaultReply = TileReply::png();
}

QList<LoggedRequest> TileServer::requests() const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return worker_->state.log;
}

// A tunnel's CONNECT is logged as well, so a secure fetch over a new connection adds two entries.
int TileServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return worker_->state.log.size();
}

int TileServer::requestCount(const QString& urlPart) const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return static_cast<int>(std::count_if(worker_->state.log.begin(), worker_->state.log.end(),
                                          [&](const LoggedRequest& r) { return r.url.contains(urlPart); }));
}

void TileServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    worker_->state.log.clear();
    // Requests still being answered belong to the new period, so the maximum starts from them and
    // not from 0. The failFirst() counts are left alone.
    worker_->state.maxInFlight = worker_->state.inFlight;
    worker_->state.connections = 0;
}

int TileServer::connectionCount() const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return worker_->state.connections;
}

int TileServer::maxConcurrent() const
{
    std::lock_guard<std::mutex> lock(worker_->state.mutex);
    return worker_->state.maxInFlight;
}

// The picture follows from the URL's hash alone, so a test can compute the bytes it should
// receive. It touches no shared state and needs no lock.
QByteArray TileServer::tileBytes(const QString& url, TileReply::Body body)
{
    const uint seed = qHash(url);
    QImage image(kTileSide, kTileSide, QImage::Format_RGB32);
    // A seed of 0x123456 gives red 86, green 52 and blue 18, with the diagonal in (169, 203, 0).
    image.fill(QColor::fromRgb(seed & 0xff, (seed >> 8) & 0xff, (seed >> 16) & 0xff));
    // A diagonal line so no two neighbouring tiles look alike when shown.
    for (int i = 0; i < kTileSide; ++i)
        image.setPixel(i, i, qRgb(255 - (seed & 0xff), 255 - ((seed >> 8) & 0xff), 0));
    return pictureBytes(image, body == TileReply::Body::Jpeg ? "JPG" : "PNG");
}

}  // namespace orvane::test

#include "TileServer.moc"
