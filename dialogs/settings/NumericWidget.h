#pragma once
// A number row: label, slider and a read-only field with the value and its
// unit. The slider counts `scale` steps per unit (1 whole numbers, 10
// tenths, 100 hundredths); every position it passes is written at once as
// "%g" text of position / scale, without the unit.

#include "dialogs/settings/SettingBaseWidget.h"

class QLineEdit;
class QSlider;

class NumericWidget : public SettingBaseWidget {
    Q_OBJECT
public:
    NumericWidget(Tarnel::Config& store, const QString& label, const std::string& key, const QString& unit,
                  QWidget* parent, double def, double minimum, double maximum, double scale);
    ~NumericWidget() override;

public slots:
    void valueChanged(int value);
    void slotReset() override;

private:
    void showValue(const QString& number);

    QLineEdit* valueField_;
    QSlider* slider_;
    double scale_;
    QString unit_;
    double default_;
};
