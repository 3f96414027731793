/*
 * Keeps a slider, a read-only text field and one number of the store in step. The constructor
 * reads the number, falling back to the default, and places the slider from it. From then on a
 * slider move is turned back into a number, shown, and handed to the base class, which writes it
 * or holds it until the row is applied.
 */
#include "dialogs/settings/NumericWidget.h"

#include "dialogs/settings/SettingNumbers.h"
#include "framework/config/Config.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

NumericWidget::NumericWidget(Tarnel::Config& store, const QString& label, const std::string& key,
                             const QString& unit, QWidget* parent, double def, double minimum, double maximum,
                             double scale)
    : SettingBaseWidget(store, key, settingNumberText(def).toLocal8Bit().toStdString(), parent)
    , scale_(scale)
    , unit_(unit)
    , default_(def)
{
    auto* layout = new QGridLayout(this);

    const double value = store_.GetDouble(key, def);
    slider_ = new QSlider(Qt::Horizontal, this);
    valueField_ = new QLineEdit(this);
    valueField_->setReadOnly(true);
    slider_->setRange(sliderPosition(minimum, scale), sliderPosition(maximum, scale));
    // QSlider keeps its position within the range, so a stored 150 with a maximum of 100 puts the
    // handle at the end while the field still shows 150.
    slider_->setValue(sliderPosition(value, scale));
    showValue(settingNumberText(value));
    // Wide enough for the largest value and its unit.
    const int textWidth = valueField_->fontMetrics().horizontalAdvance(settingNumberText(maximum) + ' ' + unit_);
    valueField_->setFixedWidth(std::max(60, textWidth + 12));
    // Connected only now, so that building the row writes nothing.
    connect(slider_, &QSlider::valueChanged, this, &NumericWidget::valueChanged);

    layout->addWidget(makeLabel(label), 0, 0);
    layout->addWidget(slider_, 0, 1, 1, 3);
    layout->addWidget(valueField_, 0, 4);
    layout->setContentsMargins(3, 3, 3, 3);
}

NumericWidget::~NumericWidget() = default;

void NumericWidget::showValue(const QString& number)
{
    valueField_->setText(number + ' ' + unit_);
}

void NumericWidget::valueChanged(int value)
{
    // scale_ is a double, so this does not divide as integers: position 29 at scale 100 gives
    // "0.29".
    const QString number = settingNumberText(value / scale_);
    showValue(number);
    slotValueUpdated(number);
}

void NumericWidget::slotReset()
{
    // The field is set first because the slider signals nothing when it already stands at the
    // default's position. The base call comes last, so the current text is the default's own text
    // even where the slider's steps are too coarse for it.
    showValue(QString::fromLocal8Bit(defaultText().c_str()));
    slider_->setValue(sliderPosition(default_, scale_));
    SettingBaseWidget::slotReset();
}
