/*
 * Binds an editable folder path to one key of the store. Typing, browsing and resetting change the
 * text field, whose signal hands the new path to the base class to be written or held.
 */
#include "dialogs/settings/SettingPathWidget.h"

#include "dialogs/layout/ShownTitle.h"
#include "framework/config/Config.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SettingPathWidget::SettingPathWidget(Tarnel::Config& store, const QString& label, const std::string& key,
                                     const QString& def, QWidget* parent)
    : SettingBaseWidget(store, key, def.toLocal8Bit().toStdString(), parent)
{
    auto* layout = new QGridLayout(this);
    pathField_ = new QLineEdit(this);
    // Without a stored path the field shows the default, while the base class's current text stays
    // empty until the first edit.
    pathField_->setText(QString::fromLocal8Bit(store_.GetString(key, defaultText()).c_str()));
    auto* browse = new QPushButton(tr("Browse"), this);
    browse->setFixedWidth(60);
    connect(browse, &QPushButton::pressed, this, &SettingPathWidget::slotBrowse);
    // Connected after the first text, so that building the row writes nothing.
    connect(pathField_, &QLineEdit::textChanged, this, &SettingBaseWidget::slotValueUpdated);

    layout->addWidget(makeLabel(label), 0, 0);
    layout->addWidget(pathField_, 0, 1, 1, 3);
    layout->addWidget(browse, 0, 4);
    layout->setContentsMargins(3, 3, 3, 3);
}

SettingPathWidget::~SettingPathWidget() = default;

void SettingPathWidget::slotBrowse()
{
    const QString folder = QFileDialog::getExistingDirectory(this, shownTitle(tr("Choose a Text.\n")), pathField_->text(),
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled folder dialog returns an empty string.
    if (folder.isEmpty())
        return;
    pathField_->setText(folder);
    // The field signals nothing when the chosen folder is the one it already shows. This call
    // still takes it as the current text, so a default that was only shown can be confirmed into
    // the store.
    slotValueUpdated(folder);
}

void SettingPathWidget::slotReset()
{
    pathField_->setText(QString::fromLocal8Bit(defaultText().c_str()));
    SettingBaseWidget::slotReset();
}
