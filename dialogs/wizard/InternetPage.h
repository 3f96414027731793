#pragma once
// Page 4: the address and port of a live source. An address that is neither
// a host name nor an IP address, or a port outside 1-65535, is refused with a
// message on the page, and Next stays disabled; Next records them, trimmed,
// with the project type "Internet".

#include "dialogs/wizard/ProjectWizardPage.h"

class QLabel;
class QLineEdit;

class InternetPage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit InternetPage(QWidget* parent);
    ~InternetPage() override;

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

private:
    // What is wrong with the texts; empty when both are right.
    QString problem() const;
    void showProblem();

    QLineEdit* address_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLabel* problem_ = nullptr;
};
