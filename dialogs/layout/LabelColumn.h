#pragma once
// The labels in front of a column of fields: one width for all of them, at
// least 100 pixels and enough for the longest text (a translation may be
// longer than the English words), so the fields line up and no label is cut.

#include <QList>

class QLabel;

void fitLabelColumn(const QList<QLabel*>& labels);
