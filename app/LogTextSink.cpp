#include "app/LogTextSink.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>

LogTextSink::LogTextSink(QWidget* parent) : QWidget(parent)
{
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
    {
        std::lock_guard<std::mutex> lock(bufferLock);
        pending.emplace_back(message, messageLength);
    }
    // Emitted without the lock: on the GUI thread refresh runs right here.
    emit signalUpdated();
}

void LogTextSink::refresh()
{
    std::lock_guard<std::mutex> lock(bufferLock);
    if (pending.empty())
        return;
    std::string text;
    for (const std::string& message : pending)
        text += message;
    pending.clear();
    // Messages end with a line feed; the pane starts a paragraph per append.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();

    QScrollBar* bar = textPane->verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    const int keptValue = bar->value();
    textPane->appendPlainText(QString::fromLocal8Bit(text.data(), int(text.size())));
    bar->setValue(following ? bar->maximum() : keptValue);
}
