#pragma once
// Page 0: the project's name, the folder to make it in, ortho or oblique,
// and the kind of data source. Next asks before a project file of that name
// would be replaced, makes the project folder (one level) and sets
// "ProjectFoler" and "ProjectName".

#include "dialogs/wizard/ProjectWizardPage.h"

class QLineEdit;
class QRadioButton;

class ProjectNamePage : public ProjectWizardPage {
    Q_OBJECT
public:
    explicit ProjectNamePage(QWidget* parent);
    ~ProjectNamePage() override;

    bool validatePage() override;
    // Stays on this page while a text is empty; then images, videos or the
    // network source by the chosen button.
    int nextId() const override;

public slots:
    void browseProjectFolderSlot();

private:
    void showFolderFailure();

    QLineEdit* folderEdit;
    QLineEdit* nameEdit;
    QRadioButton* obliqueButton;
    QRadioButton* orthoButton;
    QRadioButton* imagesButton;
    QRadioButton* videosButton;
    QRadioButton* networkButton;
};
