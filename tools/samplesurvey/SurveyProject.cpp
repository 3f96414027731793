/*
 * Turns a list of photo paths into a saved image project. The photo list goes to disk first, a
 * dataset then reads it back as frames, and the project is saved with that dataset once the frames
 * have the calibrated camera. A step that fails puts its reason in the error and ends the work,
 * and files written before it stay on disk.
 */
#include "tools/samplesurvey/SurveyProject.h"

#include "framework/camera/Camera.h"
#include "project/dataset/DatasetImages.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace samplesurvey {

bool writeSurveyProject(const QString& projectFile, const QStringList& photos,
                        const std::vector<double>& cameraParameters, QString& error)
{
    const QFileInfo file(projectFile);
    // The comparison is case-sensitive and sees just the text after the last dot: "a.b.orv" passes
    // and gives the list "a.b.imgs", while "a.ORV" is refused.
    if (file.suffix() != "orv") {
        error = "the project file must end in .orv: " + projectFile;
        return false;
    }
    const QString folder = file.absolutePath();
    if (!QDir().mkpath(folder)) {
        error = "cannot make the folder " + folder;
        return false;
    }

    // The image list the dataset reads, kept beside the project.
    const QString listFile = folder + "/" + file.completeBaseName() + ".imgs";
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        error = "cannot write " + listFile;
        return false;
    }
    {
        // The stream has a block of its own so that its destructor flushes the text while the file
        // is still open.
        QTextStream out(&list);
        out.setCodec("UTF-8");
        for (const QString& photo : photos)
            out << QFileInfo(photo).absoluteFilePath() << '\n';
    }
    // Closed before the dataset opens the same file by name, so that it reads the full list.
    list.close();

    auto dataset = std::make_shared<DatasetImages>();
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    if (!dataset->open(listFile.toLocal8Bit().toStdString()) || !dataset->frames(frames) || frames.empty()) {
        error = "cannot read the photos listed in " + listFile;
        return false;
    }
    const Tarnel::Camera camera(cameraParameters);
    for (const SPtr<Tarnel::MapFrame>& frame : frames) {
        // A frame of another type is passed over and keeps the camera it has.
        if (auto photo = std::dynamic_pointer_cast<OrvaneFrame>(frame))
            photo->_camera = camera;
    }

    OrvaneProject project;
    project.projectFolder() = folder.toLocal8Bit().toStdString();
    project.projectName() = file.completeBaseName().toLocal8Bit().toStdString();
    project.projectType() = "Images";
    project.setDataset(dataset);
    if (!project.save(std::string())) {
        error = "cannot write " + projectFile;
        return false;
    }
    return true;
}

}  // namespace samplesurvey
