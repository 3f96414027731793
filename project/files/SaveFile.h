#pragma once
// The project library's door to the framework's whole-or-nothing file
// replacement, for paths and bytes in Qt's types. What the program writes
// into a project folder on its own goes through no link below that folder.

#include "framework/util/ReplaceFile.h"

#include <QByteArray>
#include <QString>

// Replaces `relative` below the project folder (paths in Qt's text, taken
// in the local 8-bit encoding).
Tarnel::WriteResult replaceProjectFile(const QString& projectFolder, const QString& relative,
                                       const QByteArray& bytes);
// The same, as a pending replacement that takes effect when committed.
Tarnel::WriteResult prepareProjectFile(const QString& projectFolder, const QString& relative,
                                       const QByteArray& bytes, Tarnel::PendingFile& pending);

// Why a write of `file` failed, in words for the user.
QString writeFailureText(const Tarnel::WriteResult& result, const QString& file);
