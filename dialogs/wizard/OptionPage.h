#pragma once
// Page 5, the last of every project: names the project being made and
// embeds the project option window over the wizard's project. Its rows
// write into the project as the user edits them, so Finish saves them; the
// window's own Apply and Cancel are left out, as Finish and Cancel do that.

#include "dialogs/wizard/ProjectWizardPage.h"

class OptionWidget;

class OptionPage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit OptionPage(QWidget* parent);
    ~OptionPage() override;

    // Builds a fresh option window on every entry.
    void initializePage() override;

private:
    OptionWidget* optionWidget = nullptr;
};
