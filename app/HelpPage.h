#pragma once
// The help pages ship with the program, one folder per language code in
// "<program folder>/../share/orvane/help" (the build tree and an installed
// program alike), so help works offline.

#include <QString>
#include <QUrl>

class QWidget;

// The page of that language code, else the English one; an empty URL when
// neither is installed.
QUrl helpPageUrl(const QString& languageCode);

// Where the page of that language code is expected, for telling the user.
QString expectedHelpPage(const QString& languageCode);

// Opens the page in the desktop's web browser; without one, in a plain
// browser window of the program's own, a child of `parent`, which names the
// page's file and deletes itself when closed.
void openHelpPage(const QUrl& page, QWidget* parent);
