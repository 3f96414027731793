#pragma once
// Page 5, the last of every project: names the project being made and
// embeds the project option window over the wizard's project. Its rows
// write into the project as the user edits them, so Finish saves them.

#include "dialogs/wizard/ProjectWizardPage.h"

class OptionWidget;

class OptionPage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit OptionPage(QWidget* parent);
    ~OptionPage() override;

    // Builds a fresh option window on every entry.
    void initializePage() override;
    // Applies the option window (which saves the project and closes it).
    bool validatePage() override;

private:
    OptionWidget* optionWidget = nullptr;
};
