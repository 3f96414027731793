#pragma once
// The title of a dialog as it is shown. Some captions' texts end in a line
// feed, which a title bar draws as a box: the program's dialog captions
// pass through here, so none shows one, in any language.

#include <QString>

QString shownTitle(QString title);
