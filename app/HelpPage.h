#pragma once
// The help pages ship with the program, one folder per language code under
// "<program folder>/../share/orvane/help", so help works offline.

#include <QString>
#include <QUrl>

// The page of that language code, else the English one; an empty URL when
// neither is installed.
QUrl helpPageUrl(const QString& languageCode);
