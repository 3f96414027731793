#pragma once
// The history file: one opened file per line, newest first. The History menu
// is built from it when the window starts and again after every open.

#include <QByteArray>
#include <QList>
#include <QString>

// The lines of the history file (local 8-bit text), in file order, empty
// ones included. A missing file, or one that is no regular file, gives none;
// so does one past the size of a history (at most a hundred lines of a path
// each), which is logged: it is read through the file guard and never whole.
QList<QByteArray> readHistoryLines(const QString& historyFile);

// Puts `opened` (local 8-bit text) first and keeps at most ten earlier lines,
// the old lines read up to the first empty one, without `opened` among
// them. The file is replaced whole; false, with the old file left, when it
// cannot be written.
bool putFirstInHistory(const QString& historyFile, const QByteArray& opened);
