#pragma once
// The log terminal: a read-only text pane that is also a log sink. Any thread
// may log; a message is only copied under a lock, and the GUI thread takes
// every pending message in one go and appends them outside the lock, at a
// steady pace while messages keep coming. The pane keeps the newest maxLines
// lines, and nothing older is ever laid out.

#include "app/SpinLock.h"
#include "framework/logging/LogSink.h"

#include <QTimer>
#include <QWidget>

#include <string>

class QPlainTextEdit;

class LogTextSink : public QWidget, public logging::LogSink {
    Q_OBJECT
public:
    // Registers itself as a sink of the process's log.
    explicit LogTextSink(QWidget* parent = nullptr);
    // Unregisters first, so no thread is still delivering to it.
    ~LogTextSink() override;

    void send(int severity, const char* fullFileName, const char* baseFileName, int line,
              const struct ::tm* localTime, const char* message, size_t messageLength) override;

    QPlainTextEdit* textPane;
    SpinLock bufferLock;
    // Guarded by bufferLock: the lines not yet shown, oldest first, each
    // ended by a line feed (a message becomes one or more whole lines), and
    // how many they are. At most twice maxLines: older lines could never be
    // shown, so they go when a stalled GUI thread lets them pile up. One
    // growing buffer instead of a string per message: a string made by a
    // logging thread and freed by the GUI thread costs more than the whole
    // hand-over.
    std::string pending;
    size_t pendingLines = 0;
    const int maxLines = 10000;

signals:
    // Emitted for a message that finds no refresh on its way, and for every
    // message logged on the GUI thread.
    void signalUpdated();

public slots:
    // Shows every pending line now.
    void refresh();

private:
    // Makes room within maxLines for added new lines.
    void dropOldestLines(int added);

    // Guarded by bufferLock: a refresh is queued or paced, so logging
    // threads need not ask for one.
    bool refreshDue_ = false;
    // GUI thread only: the buffer swapped in for pending at the next refresh,
    // emptied but with its room kept, so that logging threads seldom grow
    // pending under the lock.
    std::string spare_;
    // Spaces the refreshes of a steady stream of messages.
    QTimer pacer_;
};
