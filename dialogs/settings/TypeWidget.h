#pragma once
// A row of fixed choices in a combo box; the first choice is the default.
// A stored value that is none of them is shown as one more choice. Picking
// another choice writes it. A row without choices (no translation found for
// the language row) shows an empty box, has an empty default and writes
// nothing. Choices are shown by their names in the user's language, found
// in the translation context `shownIn`; without one, as they are stored.

#include "dialogs/settings/SettingBaseWidget.h"

#include <QStringList>

class QComboBox;

class TypeWidget : public SettingBaseWidget {
    Q_OBJECT
public:
    TypeWidget(Tarnel::Config& store, const QString& label, const std::string& key, const QStringList& choices,
               QWidget* parent, const char* shownIn = nullptr);
    ~TypeWidget() override;

public slots:
    void slotReset() override;

private:
    QComboBox* combo_;
};
