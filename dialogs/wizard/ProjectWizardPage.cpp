/*
 * Finds the project through the wizard; until setPage has added the page, wizard() is null and the
 * result empty.
 */
#include "dialogs/wizard/ProjectWizardPage.h"

#include "dialogs/wizard/NewWidzard.h"

ProjectWizardPage::ProjectWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
}

ProjectWizardPage::~ProjectWizardPage() = default;

SPtr<OrvaneProject> ProjectWizardPage::project() const
{
    auto* owner = qobject_cast<NewWidzard*>(wizard());
    return owner ? owner->project : SPtr<OrvaneProject>();
}
