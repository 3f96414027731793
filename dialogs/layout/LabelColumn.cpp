/*
 * Takes the widest size hint, starting from 100: hints of 80 and 130 give 130.
 */
#include "dialogs/layout/LabelColumn.h"

#include <QLabel>

#include <algorithm>

void fitLabelColumn(const QList<QLabel*>& labels)
{
    int width = 100;
    for (QLabel* label : labels)
        width = std::max(width, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setFixedWidth(width);
}
