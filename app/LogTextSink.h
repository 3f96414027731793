#pragma once
// The log terminal: a read-only text pane that is also a log sink. Any thread
// may log; a message is only copied under a lock (a signal announces the
// first of a batch), and the GUI thread takes every pending message in one go
// and appends them outside the lock. The pane keeps the newest maxLines
// lines.

#include "app/SpinLock.h"
#include "framework/logging/LogSink.h"

#include <QWidget>

#include <mutex>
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
    // Guarded by bufferLock: the bytes of the messages not yet shown, one
    // after the other, and how many messages they are. One growing buffer
    // instead of a string per message: a string made by a logging thread and
    // freed by the GUI thread costs more than the whole hand-over.
    std::string pending;
    size_t pendingMessages = 0;
    const int maxLines = 10000;

signals:
    // Emitted for a message that finds nothing pending, and for every
    // message logged on the GUI thread.
    void signalUpdated();

public slots:
    void refresh();
};
