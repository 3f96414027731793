#pragma once
// Files written for the user are replaced whole or not at all: the bytes go
// to a temporary file beside the target, which is renamed over it only
// once everything was written and synced.

#include <QByteArray>
#include <QString>

// False, with the old file left as it was, on any error.
bool replaceFileContents(const QString& path, const QByteArray& bytes);
