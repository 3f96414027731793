#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>

namespace core {

struct GetResult {
    // Unreachable: no answer at all (no route, name or connection), as when
    // the computer is offline; Refused: the server is there but will not
    // serve now (too many requests, 429, or its own failure, 5xx); Error:
    // any other answer that is not a good one.
    enum Outcome { Ok, Error, Refused, Unreachable, TimedOut, Abandoned };
    Outcome outcome = Error;
    // The HTTP status of the last answer; 0 without one.
    int status = 0;
    // How long a refusing server asked to be left alone ("Retry-After", in
    // seconds or as a date); empty when it did not say or said nonsense.
    std::optional<std::chrono::seconds> retryAfter;
    QByteArray body;
};

// The wait a "Retry-After" value asks for, from `now`: a number of seconds
// or an HTTP date; a date gone is no wait. Empty for anything else.
std::optional<std::chrono::seconds> RetryAfterWait(const QByteArray& value, std::time_t now);

// What an answer other than a tile may hold at most.
constexpr qint64 DefaultMaxReplyBytes = 16 << 20;
// The head of one answer, at most: its bytes (the status line, the fields
// and the empty line that ends them) and its fields.
constexpr int MaxHeadBytes = 64 * 1024;
constexpr int MaxHeadFields = 100;
// Redirects followed, only to http and https.
constexpr int MaxRedirects = 5;

struct HttpGetRequest {
    QByteArray url;
    QByteArray userAgent;
    // Sent as they are, in this order.
    QList<QPair<QByteArray, QByteArray>> headers;
    QNetworkProxy proxy{QNetworkProxy::NoProxy};
    // A PEM file of the certificates to trust in place of the system's;
    // empty for the system's.
    QByteArray certificateAuthorities;
    int timeoutMs = 5000;
    qint64 maxBodyBytes = DefaultMaxReplyBytes;
    // Asked a few times a second while the request waits; true gives up at
    // once.
    std::function<bool()> abandoned;
};

// One GET over http or https through libcurl, on the calling thread, which
// keeps one connection set of its own: later requests of the same thread
// reuse its open connections, and no two threads share one. Only a 2xx
// answer is Ok; one with two different lengths is an Error. Everything is
// bounded: the head of each answer (MaxHeadBytes, MaxHeadFields), the body
// (maxBodyBytes), the redirects (MaxRedirects, http and https only) and the
// whole exchange (timeoutMs). A redirect to this computer or its local
// network (see IsLocalAddress) is an Error unless the URL itself led
// there. Nothing of the exchange is kept when the call returns but the
// connection.
GetResult HttpGet(const HttpGetRequest& request);

}  // namespace core
