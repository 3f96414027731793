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

// Sends one GET and waits for it in a local event loop of the calling
// thread, with network objects of its own, so any thread may call it. The
// request gives up after timeoutMs; when abandoned is given, it is asked a
// few times a second and a true answer ends the wait at once.
GetResult BlockingGet(const QNetworkRequest& request, const QNetworkProxy& proxy, int timeoutMs,
                      const std::function<bool()>& abandoned = {});

}  // namespace core
