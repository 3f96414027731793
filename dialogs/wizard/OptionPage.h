#pragma once
// Page 5, the last of every project: names the project being made and
// embeds the project option window over the wizard's project. As in the
// option window, the rows' values reach the project only when applied:
// Finish applies them before it saves, while Back and Cancel leave the
// project as it was, and entering the page again shows the project's
// values. The window's own Apply and Cancel are left out, as Finish and
// Cancel do that.

#include "dialogs/wizard/ProjectWizardPage.h"

class OptionWidget;

class OptionPage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit OptionPage(QWidget* parent);
    ~OptionPage() override;

    // Builds a fresh option window on every entry.
    void initializePage() override;
    // Writes the options shown into the project; nothing before the page
    // was first entered.
    void applyOptions();

private:
    OptionWidget* optionWidget = nullptr;
};
