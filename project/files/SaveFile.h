#pragma once
// The project library's door to the framework's whole-or-nothing file
// replacement, for paths and bytes in Qt's types.

#include <QByteArray>
#include <QString>

// False, with the old file left as it was, on any error.
bool replaceFileContents(const QString& path, const QByteArray& bytes);
