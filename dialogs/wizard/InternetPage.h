#pragma once
// Page 4: the address and port of a live source. Next records them, trimmed
// and untested, with the project type "Internet".

#include "dialogs/wizard/ProjectWizardPage.h"

class InternetPage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit InternetPage(QWidget* parent);
    ~InternetPage() override;

    bool validatePage() override;
    int nextId() const override;
};
