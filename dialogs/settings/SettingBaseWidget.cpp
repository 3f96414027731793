#include "dialogs/settings/SettingBaseWidget.h"

#include "framework/config/Config.h"

#include <QLabel>

#include <mutex>

SettingBaseWidget::SettingBaseWidget(Tarnel::Config& store, const std::string& key, const std::string& defaultText,
                                     QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , key_(key)
    , defaultText_(defaultText)
{
    currentText_ = textEntry();
}

SettingBaseWidget::~SettingBaseWidget() = default;

QLabel* SettingBaseWidget::makeLabel(const QString& text)
{
    label_ = new QLabel(text, this);
    label_->setFixedWidth(100);
    return label_;
}

std::string SettingBaseWidget::textEntry() const
{
    std::lock_guard<std::mutex> lock(store_.dataMutex);
    const auto found = store_.textTable.find(key_);
    return found == store_.textTable.end() ? std::string() : found->second;
}

void SettingBaseWidget::slotValueUpdated(QString value)
{
    currentText_ = value.toLocal8Bit().toStdString();
    if (writesAtOnce_)
        slotApply();
}

void SettingBaseWidget::slotApply()
{
    // The lock is released before Insert takes the store's locks again.
    if (currentText_ == textEntry())
        return;
    // A key's first text leaves its typed copies as they were, and showing
    // the row made one; writing the text once more makes them follow, so
    // that every reader of the key sees the value the user chose.
    if (store_.Insert(key_, currentText_, true))
        store_.Insert(key_, currentText_, true);
}

void SettingBaseWidget::slotReset()
{
    currentText_ = defaultText_;
}
