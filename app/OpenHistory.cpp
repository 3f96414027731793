/*
 * Keeps the list of opened files as plain text, one path a line with the newest first. Adding a
 * path reads the old list, then replaces the whole file.
 */
#include "app/OpenHistory.h"

#include "framework/util/BoundedRead.h"
#include "framework/util/ReplaceFile.h"
#include "project/frame/OrvaneLog.h"

namespace {

// With the newly opened path in front the file holds at most 11 lines.
constexpr int kEarlierLines = 10;

const Tarnel::ReadLimit kHistoryLimit{"history file", 64 * 1024, 4096, 100};

}  // namespace

QList<QByteArray> readHistoryLines(const QString& historyFile)
{
    std::string text, why;
    const Tarnel::ReadResult result =
        Tarnel::readBounded(historyFile.toLocal8Bit().toStdString(), kHistoryLimit, text, why);
    if (result == Tarnel::ReadResult::Refused)
        orvaneLog().stream << why;
    QList<QByteArray> lines;
    for (const std::string& line : Tarnel::splitLines(text))
        lines.append(QByteArray::fromStdString(line));
    return lines;
}

bool putFirstInHistory(const QString& historyFile, const QByteArray& opened)
{
    QList<QByteArray> earlier;
    for (const QByteArray& line : readHistoryLines(historyFile)) {
        if (line.isEmpty() || earlier.size() == kEarlierLines)
            break;
        // A path opened again moves to the front instead of standing twice: opening B with A, B, C
        // stored gives B, A, C.
        if (line != opened)
            earlier.append(line);
    }
    QByteArray text = opened + '\n';
    for (const QByteArray& line : earlier)
        text += line + '\n';
    return Tarnel::replaceFile(historyFile.toLocal8Bit().toStdString(), text.toStdString());
}
