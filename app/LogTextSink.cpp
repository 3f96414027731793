#include "app/LogTextSink.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QThread>

namespace {
constexpr size_t kBufferBytes = 256 * 1024;
}

LogTextSink::LogTextSink(QWidget* parent) : QWidget(parent)
{
    pending.reserve(kBufferBytes);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    textPane = new QPlainTextEdit(this);
    textPane->document()->setMaximumBlockCount(maxLines);
    textPane->setReadOnly(true);
    layout->addWidget(textPane);
    connect(this, &LogTextSink::signalUpdated, this, &LogTextSink::refresh);
    logging::addLogSink(this);
    setVisible(true);
}

LogTextSink::~LogTextSink()
{
    logging::removeLogSink(this);
}

void LogTextSink::send(int /*severity*/, const char* /*fullFileName*/, const char* /*baseFileName*/, int /*line*/,
                       const struct ::tm* /*localTime*/, const char* message, size_t messageLength)
{
    bool firstPending;
    {
        std::lock_guard<SpinLock> lock(bufferLock);
        firstPending = pendingMessages++ == 0;
        pending.append(message, messageLength);
    }
    // One queued refresh serves every message that arrives before it runs,
    // so a busy thread posts one event per batch, not one per message. On
    // the GUI thread refresh runs right here, before send returns. Emitted
    // without the lock.
    if (firstPending || thread() == QThread::currentThread())
        emit signalUpdated();
}

void LogTextSink::refresh()
{
    // The buffer handed in for the next batch already has room, so logging
    // threads rarely grow it (a copy of the whole batch) under the lock.
    std::string text;
    text.reserve(kBufferBytes);
    {
        // Only the hand-over is under the lock: logging threads never wait
        // for the pane. The order stays, since only this thread appends.
        std::lock_guard<SpinLock> lock(bufferLock);
        if (pendingMessages == 0)
            return;
        text.swap(pending);
        pendingMessages = 0;
    }
    // Messages end with a line feed; the pane starts a paragraph per append.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();

    QScrollBar* bar = textPane->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    const int keptValue = bar->value();
    textPane->appendPlainText(QString::fromLocal8Bit(text.data(), int(text.size())));
    bar->setValue(following ? bar->maximum() : keptValue);
}
