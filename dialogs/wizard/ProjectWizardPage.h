#pragma once
// A page of the new-project wizard: it reaches the project being made
// through its wizard.

#include "framework/core/SPtr.h"

#include <QWizardPage>

class OrvaneProject;

class ProjectWizardPage : public QWizardPage {
    Q_OBJECT
public:
    explicit ProjectWizardPage(QWidget* parent);
    ~ProjectWizardPage() override;

public slots:
    // Empty while the page is in no NewWidzard.
    SPtr<OrvaneProject> project() const;
};
