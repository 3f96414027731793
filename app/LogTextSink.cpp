#include "app/LogTextSink.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Room each of the two hand-over buffers starts with, and the most a buffer
// keeps after a burst of very long lines has been shown.
constexpr size_t kStartBytes = 64 * 1024;
constexpr size_t kKeptBytes = 4 * 1024 * 1024;
// The least time between two refreshes while messages keep coming: faster
// than anyone reads, and slow enough that a flood of messages costs the GUI
// thread a small share of its time.
constexpr int kPaceMs = 50;

// Where the newest count lines of text start; text is lines that each end
// with a line feed.
size_t startOfNewestLines(const std::string& text, size_t count)
{
    size_t end = text.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const void* feed = ::memrchr(text.data(), '\n', end);
        if (!feed)
            return 0;
        end = size_t(static_cast<const char*>(feed) - text.data());
    }
    return end + 1;
}

}  // namespace

LogTextSink::LogTextSink(QWidget* parent) : QWidget(parent)
{
    pending.reserve(kStartBytes);
    spare_.reserve(kStartBytes);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    textPane = new QPlainTextEdit(this);
    textPane->document()->setMaximumBlockCount(maxLines);
    textPane->setReadOnly(true);
    layout->addWidget(textPane);
    pacer_.setSingleShot(true);
    pacer_.setInterval(kPaceMs);
    connect(&pacer_, &QTimer::timeout, this, &LogTextSink::refresh);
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
    // A message is a paragraph of its own: its final line feed ends it, and
    // one without gets its own, so it never runs into the next message.
    const bool endsLine = messageLength > 0 && message[messageLength - 1] == '\n';
    const size_t lines = size_t(std::count(message, message + messageLength, '\n')) + (endsLine ? 0 : 1);
    const size_t keptLines = size_t(maxLines);
    bool askRefresh;
    {
        std::lock_guard<SpinLock> lock(bufferLock);
        pending.append(message, messageLength);
        if (!endsLine)
            pending += '\n';
        pendingLines += lines;
        // Letting the buffer reach twice what the pane keeps before cutting
        // it back makes the cut rare, and bounds what a stalled GUI thread
        // leaves pending.
        if (pendingLines > 2 * keptLines) {
            pending.erase(0, startOfNewestLines(pending, keptLines));
            pendingLines = keptLines;
        }
        askRefresh = !refreshDue_;
        refreshDue_ = true;
    }
    // One queued refresh serves every message that arrives before it runs,
    // so a busy thread posts one event per batch, not one per message. On
    // the GUI thread refresh runs right here, before send returns. Emitted
    // without the lock.
    if (askRefresh || thread() == QThread::currentThread())
        emit signalUpdated();
}

void LogTextSink::refresh()
{
    size_t lines;
    {
        // Only the hand-over is under the lock: logging threads never wait
        // for the pane. The order stays, since only this thread appends.
        std::lock_guard<SpinLock> lock(bufferLock);
        lines = pendingLines;
        // With nothing to show the stream has paused, and the next message
        // asks for a refresh of its own; otherwise the pacer brings the next
        // one.
        refreshDue_ = lines > 0;
        if (lines == 0)
            return;
        spare_.swap(pending);
        pendingLines = 0;
    }
    if (!pacer_.isActive())
        pacer_.start();

    // Lines older than the newest maxLines would leave the pane in the same
    // append that brought them.
    const size_t start = lines > size_t(maxLines) ? startOfNewestLines(spare_, size_t(maxLines)) : 0;
    // The pane ends what it appends with a paragraph, so the last line feed
    // goes.
    const QString text = QString::fromLocal8Bit(spare_.data() + start, int(spare_.size() - start - 1));
    const int added = int(std::min(lines, size_t(maxLines)));
    spare_.clear();
    if (spare_.capacity() > kKeptBytes)
        std::string().swap(spare_);

    QScrollBar* bar = textPane->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    const int keptValue = bar->value();
    dropOldestLines(added);
    textPane->appendPlainText(text);
    bar->setValue(following ? bar->maximum() : keptValue);
}

void LogTextSink::dropOldestLines(int added)
{
    // The document would drop them itself once the new lines are in, but it
    // walks a cursor over them a line at a time, laying out each on the way:
    // far more work than the append. Cut as one selection first, they leave
    // it nothing to do. An empty pane takes its first line into its one
    // block.
    QTextDocument* document = textPane->document();
    const int shown = document->isEmpty() ? 0 : document->blockCount();
    const int excess = shown + added - maxLines;
    if (excess <= 0)
        return;
    QTextCursor cut(document);
    if (excess >= shown)
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        cut.setPosition(document->findBlockByNumber(excess).position(), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
}
