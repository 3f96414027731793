#pragma once
// The log terminal: a read-only text pane that is also a log sink. Any thread
// may log; a message is only copied under a lock and announced by a signal,
// and the GUI thread appends every pending message in one go. The pane keeps
// the newest maxLines lines.

#include "framework/logging/LogSink.h"

#include <QWidget>

#include <mutex>
#include <string>
#include <vector>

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
    std::mutex bufferLock;
    std::vector<std::string> pending;  // guarded by bufferLock
    const int maxLines = 10000;

signals:
    void signalUpdated();

public slots:
    void refresh();
};
