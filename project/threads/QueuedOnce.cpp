#include "project/threads/QueuedOnce.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

QueuedOnce::QueuedOnce(QObject* context, std::function<void()> call) : context_(context), call_(std::move(call)) {}

void QueuedOnce::post()
{
    if (posted_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        context_,
        [this] {
            // Cleared first: what comes while the call runs is posted again.
            posted_.store(false);
            call_();
        },
        Qt::QueuedConnection);
}
