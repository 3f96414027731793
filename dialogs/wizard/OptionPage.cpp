/*
 * Shows the project's options on the last page and hands them over on request. initializePage
 * builds the window from the project as it stands, so it needs a wizard that holds one;
 * applyOptions is called by the wizard's accept just before saving.
 */
#include "dialogs/wizard/OptionPage.h"

#include "dialogs/options/OptionWidget.h"
#include "dialogs/wizard/NewWidzard.h"
#include "project/project/OrvaneProject.h"

#include <QDir>
#include <QHBoxLayout>

OptionPage::OptionPage(QWidget* parent)
    : ProjectWizardPage(parent)
{
}

OptionPage::~OptionPage() = default;

void OptionPage::initializePage()
{
    SPtr<OrvaneProject> made = project();
    // One sentence to translate, so a translation can order its parts.
    setTitle(tr("You are creating project \"%1\" at %2.")
                 .arg(QString::fromLocal8Bit(made->projectName().c_str()),
                      QDir(QString::fromLocal8Bit(made->projectFolder().c_str())).absolutePath()));
    // Deleting the old window also takes it out of the layout and drops edits that were not
    // applied. The layout itself stays and is used again.
    delete optionWidget;
    optionWidget = new OptionWidget(made, this);
    optionWidget->hideApplyAndCancel();
    if (layout())
        layout()->addWidget(optionWidget);
    else
        (new QHBoxLayout(this))->addWidget(optionWidget);
}

void OptionPage::applyOptions()
{
    if (optionWidget)
        optionWidget->applyAll();
}
