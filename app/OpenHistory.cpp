#include "app/OpenHistory.h"

#include "framework/util/ReplaceFile.h"

#include <QFile>
#include <QList>

namespace {

constexpr int kEarlierLines = 10;

}  // namespace

bool putFirstInHistory(const QString& historyFile, const QByteArray& opened)
{
    QList<QByteArray> earlier;
    QFile file(historyFile);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd() && earlier.size() < kEarlierLines) {
            QByteArray line = file.readLine();
            if (line.endsWith('\n'))
                line.chop(1);
            if (line.isEmpty())
                break;
            if (line != opened)
                earlier.append(line);
        }
    }
    QByteArray text = opened + '\n';
    for (const QByteArray& line : earlier)
        text += line + '\n';
    return Tarnel::replaceFile(historyFile.toLocal8Bit().toStdString(), text.toStdString());
}
