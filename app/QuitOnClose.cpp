/*
 * Quits the application once a close has really hidden the window, and defers opening work to the
 * event loop.
 */
#include "app/QuitOnClose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

class QuitFilter : public QObject {
public:
    // The window owns the filter, so window_ stays valid, and a queued check is dropped if both go
    // first.
    explicit QuitFilter(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        // Looked at once the close has run: a refused close keeps going.
        if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!window_->isVisible())
                        QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        // False lets the window handle its own close.
        return false;
    }

private:
    QWidget* window_;
};

}  // namespace

void quitOnClose(QWidget* window)
{
    window->installEventFilter(new QuitFilter(window));
}

void openOnceRunning(QWidget* window, std::function<void()> open)
{
    QTimer::singleShot(0, window, std::move(open));
}
