#pragma once
// A folder row: an editable path and a Browse button. Every edit of the
// path is written at once.

#include "dialogs/settings/SettingBaseWidget.h"

class QLineEdit;

class SettingPathWidget : public SettingBaseWidget {
    Q_OBJECT
public:
    SettingPathWidget(Tarnel::Config& store, const QString& label, const std::string& key, const QString& def,
                      QWidget* parent);
    ~SettingPathWidget() override;

public slots:
    // Asks for a folder, starting at the shown path; cancelling changes nothing.
    void slotBrowse();
    void slotReset() override;

private:
    QLineEdit* pathField_;
};
