// Saving the shown project and exporting its point cloud and ortho image.
// Both can take seconds, so they run beside the event loop under a progress
// dialog; every failure is told in a box, and an export replaces no file the
// user has not agreed to.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "dialogs/progress/BackgroundWork.h"
#include "dialogs/progress/ProjectSaving.h"
#include "framework/util/Paths.h"
#include "project/project/OrvaneProject.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// A file the export writes beside the chosen one, or one it named itself:
// replaced only when the user says so. `question` names it by "%1".
bool mayReplace(QWidget* parent, const QString& file, const QString& question)
{
    if (!QFileInfo::exists(file))
        return true;
    return QMessageBox::question(parent, MainWindow::tr("Export"), question.arg(file),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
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
        file2save = QFileDialog::getSaveFileName(this, tr("Save orvane results to file.\n"), folder,
                                                 tr("Images (*.png *.tif *.tiff);;PointClould (*.ply)"));
    }
    if (QFileInfo(file2save).baseName().isEmpty())
        return false;
    if (chosen && !mayReplaceWorldFile(file2save))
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
    QFileDialog dialog(this, caption, QFileInfo(startFile).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added by the dialog itself before it asks about an existing file, so
    // a name typed without its suffix is asked about too.
    dialog.setDefaultSuffix(suffixes.front());
    dialog.selectFile(QFileInfo(startFile).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString file = dialog.selectedFiles().front();
    if (QFileInfo(file).baseName().isEmpty())
        return false;
    if (!suffixes.contains(QFileInfo(file).suffix())) {
        file += "." + suffixes.front();
        if (!mayReplace(this, file, tr("The file %1 exists already. Replace it?")))
            return false;
    }
    if (!mayReplaceWorldFile(file))
        return false;
    return exportTo(*project, file, true);
}

bool MainWindow::mayReplaceWorldFile(const QString& file)
{
    const QFileInfo info(file);
    if (info.suffix() != "tif" && info.suffix() != "tiff")
        return true;
    return mayReplace(this, file.left(file.lastIndexOf('.')) + ".tfw",
                      tr("The ortho image's world file %1 exists already. Replace it?"));
}

QString MainWindow::nothingToExportText()
{
    return tr("Nothing to export yet: start the project, and export once it has mapped some photos.");
}

bool MainWindow::exportTo(OrvaneProject& project, const QString& file, bool reportSuccess)
{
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
