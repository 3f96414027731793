#pragma once
// A row of fixed choices in a combo box; the first choice is the default.
// Picking another choice writes it at once. A row without choices (no
// translation found for the language row) shows an empty box, has an empty
// default and writes nothing.

#include "dialogs/settings/SettingBaseWidget.h"

#include <QStringList>

class QComboBox;

class TypeWidget : public SettingBaseWidget {
    Q_OBJECT
public:
    TypeWidget(Tarnel::Config& store, const QString& label, const std::string& key, const QStringList& choices,
               QWidget* parent);
    ~TypeWidget() override;

public slots:
    void slotReset() override;

private:
    QComboBox* combo_;
};
