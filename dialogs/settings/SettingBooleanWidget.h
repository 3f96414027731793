#pragma once
// The place of an on/off row in the family of setting rows. No setting of
// the program is a plain switch yet, so it has no control and none is made.

#include <QWidget>

class SettingBooleanWidget : public QWidget {
    Q_OBJECT
};
