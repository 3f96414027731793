#pragma once

#include <QByteArray>
#include <QNetworkProxy>
#include <QNetworkRequest>

#include <functional>

namespace core {

struct GetResult {
    enum Outcome { Ok, Error, TimedOut, Abandoned };
    Outcome outcome = Error;
    QByteArray body;
};

// What an answer other than a tile may hold at most.
constexpr qint64 DefaultMaxReplyBytes = 16 << 20;

// Sends one GET (http or https, its raw headers, no cookies, no redirects)
// and waits for the answer in a local event loop of the calling thread,
// with a connection of its own, so any thread may call it. Through an HTTP
// proxy a plain request goes in the proxy's form and a secure one through
// a CONNECT tunnel. Only a 2xx answer is Ok. The answer is bounded: its
// head to HttpResponseReader's bounds, its body to maxBodyBytes; past them
// it is an Error at once. The request gives up after timeoutMs; when
// abandoned is given, it is asked a few times a second and a true answer
// ends the wait at once. Either way the connection is gone and everything
// it held freed when the call returns.
GetResult BlockingGet(const QNetworkRequest& request, const QNetworkProxy& proxy, int timeoutMs,
                      const std::function<bool()>& abandoned = {}, qint64 maxBodyBytes = DefaultMaxReplyBytes);

}  // namespace core
