/*
 * Holds one project in memory and offers the pages that fill it. Each page is registered under a
 * PageId, and a page built on ProjectWizardPage reaches the project through its wizard. When the
 * user finishes, accept checks that the file may be written, applies the option page's values and
 * saves, in that order. mayWriteProjectFile serves both the naming page and accept, and the path
 * it remembers keeps the user from being asked twice.
 */
#include "dialogs/wizard/NewWidzard.h"

#include "dialogs/progress/ProjectSaving.h"
#include "dialogs/wizard/GPSYRPEditPage.h"
#include "dialogs/wizard/ImageBrowsePage.h"
#include "dialogs/wizard/InternetPage.h"
#include "dialogs/wizard/OptionPage.h"
#include "dialogs/wizard/ProjectNamePage.h"
#include "dialogs/wizard/VideoBrowsePage.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "project/project/OrvaneProject.h"

#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

NewWidzard::NewWidzard(QWidget* parent, const QStringList& imageFiles)
    : QWizard(parent)
    , project(std::make_shared<OrvaneProject>(std::string()))
{
    setWindowTitle(tr("Create a new project."));
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setWizardStyle(QWizard::ModernStyle);
    // Room for the frame table and the thumbnails.
    resize(860, 620);

    // The pages' nextId methods answer with these ids, so each page must be registered under its
    // own enum value.
    setPage(NamePage, new ProjectNamePage(this));
    auto* images = new ImageBrowsePage(this);
    setPage(ImagePage, images);
    setPage(CameraPage, new GPSYRPEditPage(this));
    setPage(VideoPage, new VideoBrowsePage(this));
    setPage(NetworkPage, new InternetPage(this));
    setPage(OptionsPage, new OptionPage(this));

    setOption(QWizard::HaveHelpButton, true);
    const QString icons =
        QString::fromLocal8Bit(Tarnel::Config::Instance().GetString("MainWindow.IconFolder", "../data/icon").c_str());
    setPixmap(QWizard::LogoPixmap, QIcon(icons + "/orvane.png").pixmap(64, 64, QIcon::Normal, QIcon::Off));
    connect(this, &QWizard::helpRequested, this, &NewWidzard::showHelp);

    if (imageFiles.isEmpty()) {
        setStartId(NamePage);
        return;
    }
    images->loadImages(imageFiles);
    setStartId(ImagePage);
}

NewWidzard::~NewWidzard() = default;

QString NewWidzard::projectFile() const
{
    return QString::fromLocal8Bit((project->projectFolder() + "/" + project->projectName() + ".orv").c_str());
}

bool NewWidzard::mayWriteProjectFile(const QString& file)
{
    // Only a Yes is remembered, and only for the latest path: after a Yes for "/w/a/a.orv" on the
    // naming page, Finish builds the same string and asks nothing, while a No is asked again.
    if (file == replaceConfirmed_ || !QFileInfo(file).isFile())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Create Project Warning"),
        tr("A project file \"%1\" exists already. Replace it? Its frames, camera and options are lost.")
            .arg(file),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    replaceConfirmed_ = file;
    return true;
}

void NewWidzard::accept()
{
    const QString file = projectFile();
    if (!mayWriteProjectFile(file))
        return;
    // The cast relies on the constructor having registered an OptionPage under this id. The values
    // must be applied before the save, or the file would lack them.
    static_cast<OptionPage*>(page(OptionsPage))->applyOptions();
    if (!saveShowingProgress(this, *project, "")) {
        QMessageBox::warning(this, tr("Create Project Warning"), saveFailureText(*project, ""));
        return;
    }
    // Closing ends the modal run like Cancel does; "ProjectFile" is what
    // tells the caller that the project was made.
    close();
    // The caller's modal run returns only after this method has, so the entry is in place when the
    // caller looks for it, although it is set after close.
    project->config().Insert("ProjectFile", file.toLocal8Bit().toStdString(), true);
}

void NewWidzard::showHelp()
{
    Tarnel::Commands::Instance().Call("MainWindow Help");
}
