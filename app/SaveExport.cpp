// Saving the shown project and exporting its point cloud and ortho image.
// Both can take seconds, so they run beside the event loop under a progress
// dialog; every failure is told in a box, and an export replaces no file the
// user has not agreed to.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "dialogs/layout/ShownTitle.h"
#include "dialogs/progress/BackgroundWork.h"
#include "dialogs/progress/ProjectSaving.h"
#include "framework/util/Paths.h"
#include "framework/util/ReplaceFile.h"
#include "framework/util/SidecarFiles.h"
#include "project/project/OrvaneProject.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

std::string local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

bool yes(QWidget* parent, const QString& question)
{
    return QMessageBox::question(parent, MainWindow::tr("Export"), question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

// A file the export writes beside the chosen one: replaced only when the
// user says so. `question` names it by "%1".
bool mayReplace(QWidget* parent, const QString& file, const QString& question)
{
    if (!QFileInfo::exists(file))
        return true;
    return yes(parent, question.arg(file));
}

// The link by which the export would reach `file`: the file itself, or a
// folder on its way inside the project folder; empty when there is none.
QString linkOnTheWay(const QString& file, const QString& projectFolder)
{
    std::string link = Tarnel::linkBelow(local(projectFolder), local(file));
    if (link.empty())
        link = Tarnel::linkBelow(local(QFileInfo(file).path()), local(file));
    return QString::fromLocal8Bit(link.c_str());
}

// Why the files the export writes beside `file` stop it, in words for the
// user; empty when nothing does. They are the export's own files: it
// writes them through no link, and an earlier file too large to be a world
// file is someone's other file, which it leaves alone.
QString besideObstacle(const QString& file)
{
    Tarnel::Sidecars sidecars;
    if (!Tarnel::sidecarsOf(local(file), sidecars))
        return QString();
    for (const std::string& beside : {sidecars.worldFile, sidecars.coordinateSystem}) {
        const QString name = QString::fromLocal8Bit(beside.c_str());
        const QFileInfo info(name);
        if (info.isSymLink())
            return MainWindow::tr("%1 is a link to %2. The export writes the files beside the image only into "
                                  "real files, never through a link, so nothing was exported. Remove the link and "
                                  "export again.")
                .arg(name, info.symLinkTarget());
        if (info.exists() && !info.isFile())
            return MainWindow::tr("%1 is no regular file (a folder, a pipe or a device), so nothing was exported. "
                                  "Move it away and export again.")
                .arg(name);
        if (beside == sidecars.worldFile && Tarnel::tooLargeForWorldFile(beside))
            return MainWindow::tr("%1 holds %2 bytes, too many for a world file: it is some other file, which the "
                                  "export leaves as it is, so nothing was exported. Move it away and export again.")
                .arg(name)
                .arg(info.size());
    }
    return QString();
}

// Before the files the export writes beside a new image replace earlier
// ones. One that stops the export is told by the export itself: no answer
// would let it through.
bool mayReplaceBeside(QWidget* parent, const QString& file)
{
    Tarnel::Sidecars sidecars;
    if (!Tarnel::sidecarsOf(local(file), sidecars) || !besideObstacle(file).isEmpty())
        return true;
    const QString world = QString::fromLocal8Bit(sidecars.worldFile.c_str());
    const QString system = QString::fromLocal8Bit(sidecars.coordinateSystem.c_str());
    if (QFileInfo::exists(world) && QFileInfo::exists(system))
        return yes(parent, MainWindow::tr("The ortho image's world file %1 and coordinate system file %2 exist "
                                          "already. Replace them?")
                               .arg(world, system));
    return mayReplace(parent, world, MainWindow::tr("The ortho image's world file %1 exists already. Replace it?")) &&
           mayReplace(parent, system,
                      MainWindow::tr("The ortho image's coordinate system file %1 exists already. Replace it?"));
}

// Before a file the user picked in a dialog is replaced, saying when it is
// a link and where that points: the export replaces the file the link
// leads to. The files beside an image the user agreed to replace go with
// it; those beside a new one are asked about.
bool mayReplaceChosen(QWidget* parent, const QString& file, const QString& projectFolder)
{
    const QString link = linkOnTheWay(file, projectFolder);
    const QFileInfo info(file);
    if (link == file)
        return yes(parent, MainWindow::tr("%1 is a link to %2. Exporting to it replaces %2, not the link. "
                                          "Replace it?")
                               .arg(file, info.symLinkTarget()));
    if (!link.isEmpty() && info.exists())
        return yes(parent, MainWindow::tr("%1 lies behind the link %2, which points to %3. Exporting to it "
                                          "replaces the file there. Replace it?")
                               .arg(file, link, QFileInfo(link).symLinkTarget()));
    if (info.exists())
        return yes(parent, MainWindow::tr("The file %1 exists already. Replace it?").arg(file));
    return mayReplaceBeside(parent, file);
}

}  // namespace

bool MainWindow::slotSave(QString file2save)
{
    if (!d_->project) {
        slotShowMessage(tr("No opened project to save!"), 0);
        return false;
    }
    const SPtr<OrvaneProject> project = d_->project;
    const std::string file = file2save.toLocal8Bit().toStdString();
    if (saveShowingProgress(this, *project, file)) {
        reportSaved(QString::fromLocal8Bit(project->fileToSave(file).c_str()));
        return true;
    }
    slotShowMessage(withSaveFailure(*project, tr("Failed to save project to ") +
                                                  QString::fromLocal8Bit(project->fileToSave(file).c_str())),
                    0);
    return false;
}

void MainWindow::reportSaved(const QString& file)
{
    // The status bar is narrow: the file's name there, its path in the log.
    slotShowMessage(tr("Saved %1").arg(QFileInfo(file).fileName()), 1);
    slotShowMessage(tr("Project saved to %1").arg(file), 2);
}

bool MainWindow::slotExport(QString file2save)
{
    const SPtr<OrvaneProject> project = d_->project;
    if (!project) {
        // The menu's entries wait for a project; a command may still come.
        slotShowMessage(tr("No opened project to export!"), 1);
        return false;
    }
    const QString tessara = QString::fromLocal8Bit(project->projectFolder().c_str()) + "/tessara";
    if (file2save == "*.ply")
        return exportThroughDialog(tr("Save point cloud to a file.\n"), tessara + "/sparseCloud.ply",
                                   tr("PointClould (*.ply)"), {"ply"});
    if (file2save == "*.png")
        return exportThroughDialog(tr("Save ortho image to a png file.\n"), tessara + "/ortho.png", tr("PNG (*.png)"),
                                   {"png"});
    if (file2save == "*.tif")
        return exportThroughDialog(tr("Save ortho image to a tif file.\n"), tessara + "/ortho.tif",
                                   tr("tif (*.tif *.tiff)"), {"tif", "tiff"});
    const bool chosen = file2save.isEmpty();
    if (chosen) {
        const QString folder =
            QString::fromLocal8Bit(Tarnel::getFolderPath(d_->lastOpenFile.toLocal8Bit().toStdString()).c_str());
        // The question whether to replace a file is the window's own, which
        // says when the file is a link.
        file2save = QFileDialog::getSaveFileName(this, shownTitle(tr("Save orvane results to file.\n")), folder,
                                                 tr("Images (*.png *.tif *.tiff);;PointClould (*.ply)"), nullptr,
                                                 QFileDialog::DontConfirmOverwrite);
    }
    if (QFileInfo(file2save).baseName().isEmpty())
        return false;
    if (chosen && !mayReplaceChosen(this, file2save, QString::fromLocal8Bit(project->projectFolder().c_str())))
        return false;
    return exportTo(*project, file2save, chosen);
}

bool MainWindow::exportThroughDialog(const QString& caption, const QString& startFile, const QString& filter,
                                     const QStringList& suffixes)
{
    // The dialog runs the event loop, where a queued command may replace
    // the shown project: the export goes to the one it was asked of.
    const SPtr<OrvaneProject> project = d_->project;
    if (!project->hasExportSource(("export." + suffixes.front()).toLocal8Bit().toStdString())) {
        QMessageBox::warning(this, tr("Export"), nothingToExportText());
        return false;
    }
    QFileDialog dialog(this, shownTitle(caption), QFileInfo(startFile).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The question whether to replace a file is the window's own, which says
    // when the file is a link.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(suffixes.front());
    dialog.selectFile(QFileInfo(startFile).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString file = dialog.selectedFiles().front();
    if (QFileInfo(file).baseName().isEmpty())
        return false;
    if (!suffixes.contains(QFileInfo(file).suffix()))
        file += "." + suffixes.front();
    if (!mayReplaceChosen(this, file, QString::fromLocal8Bit(project->projectFolder().c_str())))
        return false;
    return exportTo(*project, file, true);
}

QString MainWindow::nothingToExportText()
{
    return tr("Nothing to export yet: start the project, and export once it has mapped some photos.");
}

bool MainWindow::exportTo(OrvaneProject& project, const QString& file, bool reportSuccess)
{
    const QString obstacle = besideObstacle(file);
    if (!obstacle.isEmpty()) {
        QMessageBox::warning(this, tr("Export"), obstacle);
        return false;
    }
    const std::string path = file.toLocal8Bit().toStdString();
    const bool exported =
        runShowingProgress(this, tr("Exporting %1 ...").arg(file), [&] { return project.exportFile(path); });
    if (exported) {
        if (reportSuccess)
            QMessageBox::information(this, tr("Export"), tr("File exported to ") + file, QMessageBox::Ok);
        return true;
    }
    QString text;
    if (!OrvaneProject::isExportName(path))
        text = tr("Can not export to %1: the name must end in .ply, .png, .tif or .tiff.").arg(file);
    else if (!project.hasExportSource(path))
        text = nothingToExportText();
    else
        text = tr("Failed to export %1: it could not be written. Is the disk full, or the folder not writable? An "
                  "earlier file of that name is kept.")
                   .arg(file);
    QMessageBox::warning(this, tr("Export"), text);
    return false;
}
