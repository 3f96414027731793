#include "map/core/BlockingGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <chrono>

namespace core {

namespace {

constexpr int kAbandonPollMs = 25;

}  // namespace

GetResult BlockingGet(const QNetworkRequest& request, const QNetworkProxy& proxy, int timeoutMs,
                      const std::function<bool()>& abandoned)
{
    GetResult result;
    if (abandoned && abandoned()) {
        result.outcome = GetResult::Abandoned;
        return result;
    }

    QNetworkAccessManager manager;
    manager.setProxy(proxy);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the time-out is a promise to
    // wait at least that long.
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    if (abandoned) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (abandoned())
                loop.quit();
        });
        poll.start(kAbandonPollMs);
    }

    QNetworkReply* reply = manager.get(request);
    // Even a precise timer fires a few milliseconds early on a busy machine;
    // the steady clock decides when the time-out has really passed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reply->isFinished() && !(abandoned && abandoned())) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        deadline.start(static_cast<int>(left.count()));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (!reply->isFinished()) {
        result.outcome = abandoned && abandoned() ? GetResult::Abandoned : GetResult::TimedOut;
        reply->abort();
    } else if (reply->error() != QNetworkReply::NoError) {
        result.outcome = GetResult::Error;
    } else {
        result.outcome = GetResult::Ok;
        result.body = reply->readAll();
    }
    // The reply belongs to the manager, which goes with this call.
    return result;
}

}  // namespace core
