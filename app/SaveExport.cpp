// Saving the shown project and exporting its point cloud and ortho image.

#include "app/MainWindow.h"
#include "app/MainWindowData.h"
#include "framework/util/Paths.h"
#include "project/project/OrvaneProject.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

bool MainWindow::slotSave(QString file2save)
{
    if (!d_->project) {
        slotShowMessage(tr("No opened project to save!"), 0);
        return false;
    }
    const std::string file = file2save.toLocal8Bit().toStdString();
    if (d_->project->save(file))
        return true;
    slotShowMessage(tr("Failed to save project to ") +
                        QString::fromLocal8Bit(d_->project->fileToSave(file).c_str()),
                    0);
    return false;
}

bool MainWindow::slotExport(QString file2save)
{
    const SPtr<OrvaneProject> project = d_->project;
    if (!project)
        return false;
    const QString tessara = QString::fromLocal8Bit(project->projectFolder().c_str()) + "/tessara";
    if (file2save == "*.ply")
        return exportThroughDialog(tr("Save point cloud to a file.\n"), tessara + "/sparseCloud.ply",
                                   "PointClould *.ply(*.ply);", "ply");
    if (file2save == "*.png")
        return exportThroughDialog(tr("Save ortho image to a png file.\n"), tessara + "/ortho.png",
                                   "PNG *.png(*.png);", QString());
    if (file2save == "*.tif")
        return exportThroughDialog(tr("Save ortho image to a tif file.\n"), tessara + "/ortho.tif",
                                   "tif *.tif(*.tif);", QString());
    if (file2save.isEmpty()) {
        const QString folder =
            QString::fromLocal8Bit(Tarnel::getFolderPath(d_->lastOpenFile.toLocal8Bit().toStdString()).c_str());
        file2save = QFileDialog::getSaveFileName(this, tr("Save orvane results to file.\n"), folder,
                                                 "Images *.png *.jpg(*.png *.jpg *.tif);" + QString(48, ' ') +
                                                     "PointClould *.ply(*.ply);");
    }
    if (QFileInfo(file2save).baseName().isEmpty())
        return false;
    return project->exportFile(file2save.toLocal8Bit().toStdString());
}

bool MainWindow::exportThroughDialog(const QString& caption, const QString& startFile, const QString& filter,
                                     const QString& forcedSuffix)
{
    // The dialog runs the event loop, where a queued command may replace
    // the shown project: the export goes to the one it was asked of.
    const SPtr<OrvaneProject> project = d_->project;
    QString file = QFileDialog::getSaveFileName(this, caption, startFile, filter);
    if (QFileInfo(file).baseName().isEmpty())
        return false;
    if (!forcedSuffix.isEmpty() && QFileInfo(file).suffix() != forcedSuffix)
        file += "." + forcedSuffix;
    const bool exported = project->exportFile(file.toLocal8Bit().toStdString());
    if (exported)
        QMessageBox::warning(this, "Export", tr("File exported to ") + file, QMessageBox::Ok);
    return exported;
}
