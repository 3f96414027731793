#pragma once
// The about box: the program's icon, name and version, the engine's version
// (from a short-lived engine instance of its own), a description, a notice,
// the link to the help pages and the warranty disclaimer.

#include <QDialog>

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;
};
