/*
 * Collects the project's name, parent folder and data source, and turns them into a project folder
 * on disk. validatePage runs when the user presses Next: it checks the texts, asks about an
 * existing project file, makes the folder and only then writes folder and name into the wizard's
 * project, so a refusal leaves the project unchanged. nextId then picks the following page from
 * the source buttons.
 */
#include "dialogs/wizard/ProjectNamePage.h"

#include "dialogs/layout/LabelColumn.h"
#include "dialogs/layout/ShownTitle.h"
#include "dialogs/wizard/NewWidzard.h"
#include "framework/config/Config.h"
#include "project/project/OrvaneProject.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group of its own, so its radio buttons exclude only each other.
QWidget* buttonGroup(const QString& question, const QList<QRadioButton*>& buttons, QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(question, group));
    for (QRadioButton* button : buttons) {
        // The buttons arrive without a parent. The group now owns and frees them, and radio
        // buttons exclude each other only among children of one parent.
        button->setParent(group);
        layout->addWidget(button);
    }
    return group;
}

}  // namespace

ProjectNamePage::ProjectNamePage(QWidget* parent)
    : ProjectWizardPage(parent)
{
    setTitle(tr("1. Choose the project type and location."));
    auto* layout = new QVBoxLayout(this);

    auto* nameLabel = new QLabel(tr("Project name:"), this);
    auto* folderLabel = new QLabel(tr("Create in Folder:"), this);
    fitLabelColumn({nameLabel, folderLabel});

    auto* nameRow = new QHBoxLayout;
    nameEdit = new QLineEdit(this);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameEdit);
    layout->addLayout(nameRow);

    auto* folderRow = new QHBoxLayout;
    // The folder starts as the configured one, or empty when the setting is absent.
    folderEdit = new QLineEdit(
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString("MainWindow.CreateFolder", "").c_str()), this);
    auto* browse = new QPushButton(tr("Browse"), this);
    connect(browse, &QPushButton::pressed, this, &ProjectNamePage::browseProjectFolderSlot);
    folderRow->addWidget(folderLabel);
    folderRow->addWidget(folderEdit);
    folderRow->addWidget(browse);
    layout->addLayout(folderRow);

    orthoButton = new QRadioButton(tr("Ortho"));
    obliqueButton = new QRadioButton(tr("Oblique"));
    orthoButton->setChecked(true);
    layout->addWidget(buttonGroup(tr("Would you like to create a ortho or oblique project?"),
                                  {orthoButton, obliqueButton}, this));

    imagesButton = new QRadioButton(tr("Images"));
    networkButton = new QRadioButton(tr("IP TCP/UDP"));
    videosButton = new QRadioButton(tr("Videos"));
    imagesButton->setChecked(true);
    // Video files cannot be mapped yet.
    videosButton->setEnabled(false);
    layout->addWidget(
        buttonGroup(tr("Please choose the data source:"), {imagesButton, networkButton, videosButton}, this));

    // The asterisk makes the field mandatory: QWizard keeps Next disabled until the name is filled
    // in. The folder has no asterisk, so an empty one is caught in validatePage.
    registerField("projectName*", nameEdit);
    registerField("projectFolder", folderEdit);
}

ProjectNamePage::~ProjectNamePage() = default;

void ProjectNamePage::browseProjectFolderSlot()
{
    const QString folder = QFileDialog::getExistingDirectory(this, shownTitle(tr("Choose a directory.\n")),
                                                             folderEdit->text(), QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string; the folder typed before is then kept.
    if (!folder.isEmpty())
        folderEdit->setText(folder);
}

int ProjectNamePage::nextId() const
{
    // Answering with the page's own id keeps this from counting as a final page, which -1 would
    // do.
    if (folderEdit->text().isEmpty() || nameEdit->text().isEmpty())
        return NewWidzard::NamePage;
    if (imagesButton->isChecked())
        return NewWidzard::ImagePage;
    if (videosButton->isChecked())
        return NewWidzard::VideoPage;
    return NewWidzard::NetworkPage;
}

bool ProjectNamePage::validatePage()
{
    if (folderEdit->text().isEmpty() || nameEdit->text().isEmpty()) {
        setTitle(tr("Please enter the project name and location."));
        QMessageBox::information(nullptr, tr("Create Project Help"), tr("Please set the project name and location!"));
        return false;
    }
    // Oblique does not stop the user: the choice is set back to ortho and the checks go on.
    if (obliqueButton->isChecked()) {
        QMessageBox::information(nullptr, tr("Create Project Warning"),
                                 tr("Optimization for oblique sequences is not ready, reset to ortho."));
        orthoButton->setChecked(true);
    }
    const QString name = nameEdit->text();
    // The project gets a folder of its own below the chosen one: folder "/w" and name "a" give
    // "/w/a" and the project file "/w/a/a.orv".
    const QString path = folderEdit->text() + "/" + name;
    // The name is the project file's base name: it cannot hold a folder
    // separator, and "." or ".." would make an existing folder the project's.
    const bool plainName = !name.contains('/') && name != "." && name != "..";
    if (!plainName) {
        showFolderFailure();
        return false;
    }
    // Asked before the folder is made: No leaves the disk as it was.
    auto* owner = qobject_cast<NewWidzard*>(wizard());
    // This must be the same string that projectFile builds later from folder and name, or the user
    // would be asked again on Finish.
    if (owner && !owner->mayWriteProjectFile(path + "/" + name + ".orv"))
        return false;
    // mkdir makes one level only, so the chosen parent folder must exist already. A project folder
    // that exists is used as it is; a plain file of that name makes mkdir fail and ends in the
    // message.
    if (!QDir(path).exists() && !QDir().mkdir(path)) {
        showFolderFailure();
        return false;
    }
    // Reached only when every check has passed. Both texts are stored in the local 8-bit encoding,
    // which projectFile and the option page decode again.
    SPtr<OrvaneProject> made = project();
    made->projectFolder() = path.toLocal8Bit().toStdString();
    made->projectName() = name.toLocal8Bit().toStdString();
    return true;
}

// Serves both a name that is refused and a folder that cannot be made, so its text covers the two.
void ProjectNamePage::showFolderFailure()
{
    QMessageBox::information(
        nullptr, tr("Create Project Warning"),
        tr("Failed to create folder. Please make sure the project folder and projectname are valid."));
}
