#pragma once
// The history file: one opened file per line, newest first. The History menu
// is built from it when the window starts.

#include <QByteArray>
#include <QString>

// Puts `opened` (local 8-bit text) first and keeps at most ten earlier lines,
// the old lines read up to the first empty one, without `opened` among
// them. The file is replaced whole; false, with the old file left, when it
// cannot be written.
bool putFirstInHistory(const QString& historyFile, const QByteArray& opened);
