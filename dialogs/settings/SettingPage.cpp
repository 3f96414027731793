/*
 * Stacks setting rows in one grid and passes apply and reset on to them in the order they were
 * added.
 */
#include "dialogs/settings/SettingPage.h"

#include "dialogs/layout/LabelColumn.h"
#include "dialogs/settings/SettingBaseWidget.h"

#include <QGridLayout>

SettingPage::SettingPage(QWidget* parent)
    : QWidget(parent)
    , grid_(new QGridLayout(this))
{
    grid_->setSpacing(0);
    grid_->setAlignment(Qt::AlignTop);
}

SettingPage::~SettingPage() = default;

void SettingPage::addRow(SettingBaseWidget* row)
{
    // The row count before the append is the new row's grid line: the first row goes to 0.
    grid_->addWidget(row, rows_.size(), 0, 1, 5);
    row->setWritesAtOnce(false);
    rows_.append(row);
    // Collected anew for each added row, since a longer label can widen the column for the earlier
    // rows too.
    QList<QLabel*> labels;
    for (SettingBaseWidget* each : rows_)
        labels.append(each->label());
    fitLabelColumn(labels);
}

void SettingPage::applyAll()
{
    for (SettingBaseWidget* row : rows_)
        row->slotApply();
}

void SettingPage::resetAll()
{
    for (SettingBaseWidget* row : rows_)
        row->slotReset();
}
