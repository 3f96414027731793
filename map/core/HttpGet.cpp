#include "map/core/HttpGet.h"

#include "map/core/LocalAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace core {

namespace {

// How often a waiting request asks whether it is still wanted.
constexpr int kAbandonPollMs = 25;

// One transfer at a time per thread: the easy handle stays in the thread's
// multi handle between requests only as far as its connection pool goes,
// so keep-alive connections (and TLS sessions) carry over to the next tile.
class ThreadClient {
public:
    ThreadClient()
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        easy_ = curl_easy_init();
    }
    ~ThreadClient()
    {
        curl_easy_cleanup(easy_);
        curl_multi_cleanup(multi_);
    }
    ThreadClient(const ThreadClient&) = delete;
    ThreadClient& operator=(const ThreadClient&) = delete;

    GetResult Get(const HttpGetRequest& request);

private:
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
};

// The answer as it arrives; a redirect's answer is forgotten when the next
// one begins.
struct Reception {
    qint64 maxBodyBytes = 0;
    int headBytes = 0;
    int headFields = 0;
    QByteArray contentLength;
    std::optional<std::chrono::seconds> retryAfter;
    QByteArray body;
};

// The value of a header line of that name (lower case), or a null array.
QByteArray fieldValue(const QByteArray& line, const char* name)
{
    const int colon = line.indexOf(':');
    if (colon < 0 || line.left(colon).trimmed().toLower() != name)
        return {};
    return line.mid(colon + 1).trimmed();
}

// Two lengths that differ leave the end of the body to the sender's whim
// (a smuggled answer): such an answer is refused.
bool lengthsAgree(Reception& reception, const QByteArray& line)
{
    const QByteArray value = fieldValue(line, "content-length");
    if (value.isNull())
        return true;
    if (reception.contentLength.isNull()) {
        reception.contentLength = value;
        return true;
    }
    return reception.contentLength == value;
}

size_t takeHeader(char* data, size_t size, size_t count, void* user)
{
    auto* reception = static_cast<Reception*>(user);
    const size_t bytes = size * count;
    const QByteArray line = QByteArray::fromRawData(data, static_cast<int>(std::min<size_t>(bytes, MaxHeadBytes + 1)));
    if (line.startsWith("HTTP/")) {
        reception->headBytes = 0;
        reception->headFields = 0;
        reception->contentLength = QByteArray();
        reception->retryAfter.reset();
        reception->body.clear();
    } else if (line != "\r\n" && line != "\n") {
        ++reception->headFields;
        const QByteArray retryAfter = fieldValue(line, "retry-after");
        if (!retryAfter.isNull())
            reception->retryAfter = RetryAfterWait(retryAfter, std::time(nullptr));
    }
    reception->headBytes += line.size();
    if (reception->headBytes > MaxHeadBytes || reception->headFields > MaxHeadFields)
        return 0;
    if (!lengthsAgree(*reception, line))
        return 0;
    return bytes;
}

// Where the requests of one exchange go. An answer may send the fetch on
// to this computer or its local network only when the first request went
// there: otherwise a server on the internet could have the program ask a
// local service (an admin page, a cloud's metadata) and keep its answer as
// a tile. Through a proxy, which resolves the names itself, only what the
// URL names by itself is known; without one, the address connected to.
class Destinations {
public:
    Destinations(CURL* easy, bool proxied) : easy_(easy), proxied_(proxied) {}

    bool Allow(const char* connectedAddress)
    {
        const bool local = IsLocal(connectedAddress);
        if (!seen_) {
            seen_ = true;
            localAllowed_ = local;
        }
        return localAllowed_ || !local;
    }

private:
    bool IsLocal(const char* connectedAddress) const
    {
        if (!proxied_ && IsLocalAddress(QHostAddress(QString::fromLatin1(connectedAddress))))
            return true;
        char* url = nullptr;
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url);
        CURLU* parsed = curl_url();
        char* host = nullptr;
        bool local = false;
        if (url != nullptr && curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK
            && curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            local = IsLocalHost(QString::fromUtf8(host));
        curl_free(host);
        curl_url_cleanup(parsed);
        return local;
    }

    CURL* easy_;
    bool proxied_;
    bool seen_ = false;
    bool localAllowed_ = false;
};

// Called before each request of the exchange, on its connection.
int checkDestination(void* user, char* connectedAddress, char*, int, int)
{
    return static_cast<Destinations*>(user)->Allow(connectedAddress) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

size_t takeBody(char* data, size_t size, size_t count, void* user)
{
    auto* reception = static_cast<Reception*>(user);
    const size_t bytes = size * count;
    if (static_cast<qint64>(reception->body.size()) + static_cast<qint64>(bytes) > reception->maxBodyBytes)
        return 0;
    reception->body.append(data, static_cast<int>(bytes));
    return bytes;
}

QByteArray proxyAddress(const QNetworkProxy& proxy)
{
    QByteArray scheme;
    if (proxy.type() == QNetworkProxy::HttpProxy)
        scheme = "http://";
    else if (proxy.type() == QNetworkProxy::Socks5Proxy)
        scheme = "socks5h://";
    else
        return {};
    QByteArray host = proxy.hostName().toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    return scheme + host + ':' + QByteArray::number(proxy.port());
}

GetResult::Outcome outcomeOf(CURLcode code, long status)
{
    switch (code) {
    case CURLE_OK:
        if (status / 100 == 2)
            return GetResult::Ok;
        return status == 429 || status / 100 == 5 ? GetResult::Refused : GetResult::Error;
    case CURLE_OPERATION_TIMEDOUT:
        return GetResult::TimedOut;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return GetResult::Unreachable;
    default:
        return GetResult::Error;
    }
}

GetResult ThreadClient::Get(const HttpGetRequest& request)
{
    GetResult result;
    if (request.abandoned && request.abandoned()) {
        result.outcome = GetResult::Abandoned;
        return result;
    }
    if (multi_ == nullptr || easy_ == nullptr)
        return result;

    Reception reception;
    reception.maxBodyBytes = request.maxBodyBytes;
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers)
        headers = curl_slist_append(headers, (header.first + ": " + header.second).constData());
    const QByteArray proxy = proxyAddress(request.proxy);
    const QByteArray proxyUser = request.proxy.user().toUtf8();
    const QByteArray proxyPassword = request.proxy.password().toUtf8();

    Destinations destinations(easy_, !proxy.isEmpty());

    curl_easy_reset(easy_);
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(MaxRedirects));
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, request.userAgent.constData());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    // Empty texts keep curl from taking a proxy, or hosts to reach without
    // the proxy, from the environment.
    curl_easy_setopt(easy_, CURLOPT_PROXY, proxy.constData());
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "");
    if (!proxyUser.isEmpty()) {
        curl_easy_setopt(easy_, CURLOPT_PROXYUSERNAME, proxyUser.constData());
        curl_easy_setopt(easy_, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
    }
    if (!request.certificateAuthorities.isEmpty())
        curl_easy_setopt(easy_, CURLOPT_CAINFO, request.certificateAuthorities.constData());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // A request given up while its host name is being looked up leaves the
    // lookup's thread to end by itself: waiting for it could hold the
    // program for as long as the system's resolver takes (many seconds
    // offline), Quit included.
    curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
    // A length announced past the bound is refused before the body comes.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, takeHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, &reception);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &reception);
    curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, checkDestination);
    curl_easy_setopt(easy_, CURLOPT_PREREQDATA, &destinations);

    curl_multi_add_handle(multi_, easy_);
    // curl's own time-out ends the transfer; the steady clock makes sure
    // the wait ends even should it not.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMs);
    bool done = false;
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            result.outcome = GetResult::Error;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
                done = true;
                code = message->data.result;
            }
        }
        if (done)
            break;
        if (request.abandoned && request.abandoned()) {
            result.outcome = GetResult::Abandoned;
            break;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (wait.count() <= 0) {
            result.outcome = GetResult::TimedOut;
            break;
        }
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(wait.count(), kAbandonPollMs)),
                        nullptr);
    }
    if (done) {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        result.outcome = outcomeOf(code, status);
        result.status = int(status);
        if (result.outcome == GetResult::Refused)
            result.retryAfter = reception.retryAfter;
        if (result.outcome == GetResult::Ok)
            result.body = std::move(reception.body);
    }
    // A transfer cut off in the middle closes its connection here.
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return result;
}

}  // namespace

std::optional<std::chrono::seconds> RetryAfterWait(const QByteArray& value, std::time_t now)
{
    // Any wait longer than this is as good as forever to the caller; it
    // keeps the sums below far from overflow.
    constexpr qint64 kForever = qint64(1) << 40;
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        bool fits = false;
        const qulonglong seconds = text.toULongLong(&fits);
        return std::chrono::seconds(fits ? qint64(std::min<qulonglong>(seconds, kForever)) : kForever);
    }
    const std::time_t at = curl_getdate(text.constData(), nullptr);
    if (at == -1)
        return std::nullopt;
    return std::chrono::seconds(std::clamp<qint64>(qint64(at) - qint64(now), 0, kForever));
}

GetResult HttpGet(const HttpGetRequest& request)
{
    thread_local ThreadClient client;
    return client.Get(request);
}

}  // namespace core
