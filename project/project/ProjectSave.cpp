#include "project/project/OrvaneProject.h"

#include "project/dataset/OrvaneDataset.h"
#include "project/files/FrameList.h"
#include "project/files/ProjectXmlWriter.h"
#include "project/files/SaveFile.h"
#include "project/files/Thumbnails.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/EngineDefaults.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString folderOf(const std::string& file)
{
    return QFileInfo(QString::fromLocal8Bit(file.c_str())).absolutePath();
}

// One level, as the wizard's project folder lies in an existing one.
void makeFolder(const QString& folder)
{
    QDir().mkdir(folder);
}

void setCameraVariables(Tarnel::Config& config, const std::string& prefix, const Tarnel::Camera& camera)
{
    config.Insert(prefix + ".CameraType", camera.type());
    config.Insert(prefix + ".Paraments", VecParament<double>(camera.parameters()).ToString());
}

void setImageDatasetVariables(Tarnel::Config& config, const std::string& cameraName)
{
    config.Insert("Dataset.Type", "imgs");
    config.Insert("Dataset.VideoFile", "$(Config.ParsingPath)/imageLists.txt");
    config.Insert("Dataset.Camera", cameraName);
    config.Insert("Act", "SLAMwithFusion");
}

}  // namespace

std::string OrvaneProject::fileToSave(const std::string& file)
{
    if (!file.empty())
        return file;
    // A project opened from a file is saved back to it, wherever its name
    // and folder variables point now.
    const std::string opened = config_.Text("ProjectFile").value_or(std::string());
    if (!opened.empty())
        return opened;
    return projectFolder() + "/" + projectName() + ".orv";
}

void OrvaneProject::setSaveFailure(const std::string& failure)
{
    std::lock_guard<std::mutex> lock(lock_);
    saveFailure_ = failure;
}

std::string OrvaneProject::saveFailure()
{
    std::lock_guard<std::mutex> lock(lock_);
    return saveFailure_;
}

float OrvaneProject::saveProgress() const
{
    const std::size_t total = framesToSave_.load();
    return total == 0 ? 0.0f : static_cast<float>(framesSaved_.load()) / static_cast<float>(total);
}

bool OrvaneProject::framesToSave(const QString& folder, std::vector<SPtr<OrvaneFrame>>& out)
{
    makeFolder(folder + "/thumbnail");
    if (!dataset()) {
        orvaneLog().stream << tr("No dataset exist").toUtf8().constData();
        setSaveFailure(tr("The project has no photos.").toStdString());
        return false;
    }
    if (!frames(out)) {
        orvaneLog().stream << tr("Can not obtain frames").toUtf8().constData();
        setSaveFailure(tr("The project's photos could not be listed.").toStdString());
        return false;
    }
    // The file names the last frame's camera for every frame; without a
    // valid one the file would never open again.
    if (!out.empty() && !out.back()->camera(0).isValid()) {
        const std::string camera = out.back()->_cameraName;
        orvaneLog().stream << tr("Can not save a project whose camera %1 has no calibration")
                                  .arg(QString::fromLocal8Bit(camera.c_str()))
                                  .toUtf8()
                                  .constData();
        setSaveFailure(tr("The camera \"%1\" of the photos has no calibration, without which the "
                                   "project could not be opened again. Give the camera its parameters on "
                                   "the camera page of the new-project wizard.")
                           .arg(QString::fromLocal8Bit(camera.c_str()))
                           .toStdString());
        return false;
    }
    framesSaved_.store(0);
    framesToSave_.store(out.size());
    return true;
}

// A thumbnail that could not be written fails the save before the project
// file is replaced: the next open would miss it, and a full disk would
// fail the project file next anyway.
bool OrvaneProject::keepThumbnail(OrvaneFrame& frame, const QString& projectFolder)
{
    const Tarnel::WriteResult written = writeThumbnail(frame, projectFolder);
    if (written)
        return true;
    orvaneLog().stream << tr("Can not write the thumbnail of %1")
                              .arg(QString::fromLocal8Bit(frame._imagePath.c_str()))
                              .toUtf8()
                              .constData();
    return writeFailed(written, projectFolder + "/thumbnail");
}

bool OrvaneProject::saveXml(const std::string& name)
{
    return writeXml(name) == XmlSave::Saved;
}

OrvaneProject::XmlSave OrvaneProject::writeXml(const std::string& name)
{
    ProjectXmlWriter writer;
    const std::string file = fileToSave(name);
    const QString folder = folderOf(file);
    makeFolder(folder);

    if (isImageProject()) {
        std::vector<SPtr<OrvaneFrame>> all;
        if (!framesToSave(folder, all))
            return XmlSave::Refused;
        writer.addImages();
        std::string cameraName;
        for (const auto& frame : all) {
            writer.addFrame(*frame, folder);
            setCameraVariables(config_, escapeDots(frame->_cameraName), frame->camera(0));
            cameraName = frame->_cameraName;
            if (!keepThumbnail(*frame, folder))
                return XmlSave::Refused;
            ++framesSaved_;
        }
        setImageDatasetVariables(config_, cameraName);
    }
    config_.Insert("ProjectType", projectType());
    config_.Insert("ProjectName", projectName());

    std::map<std::string, std::string> texts;
    {
        std::lock_guard<std::mutex> lock(config_.dataMutex);
        texts = config_.textTable;
    }
    // Written out, the default would pin a moved or copied project's mosaic
    // cache to the old folder, which its next open empties under the other
    // project.
    const auto cache = texts.find("Tessara.CacheFolder");
    if (cache != texts.end() && cache->second == defaultCacheFolder(projectFolder()))
        texts.erase(cache);
    writer.addVariables(texts);
    const QString fileName = QString::fromLocal8Bit(file.c_str());
    const Tarnel::WriteResult written = writer.save(fileName);
    if (written)
        return XmlSave::Saved;
    // Only a file that could not be written is worth the script form: a
    // link is refused there just the same.
    if (written.outcome != Tarnel::WriteResult::RefusedLink)
        return XmlSave::Unwritten;
    writeFailed(written, fileName);
    return XmlSave::Refused;
}

bool OrvaneProject::save(const std::string& name)
{
    setSaveFailure(std::string());
    framesSaved_.store(0);
    framesToSave_.store(0);
    // What stopped the XML form before its file (no photos, a camera without
    // calibration, a thumbnail) stops the script form too: it was told once.
    const XmlSave xml = writeXml(name);
    if (xml != XmlSave::Unwritten)
        return xml == XmlSave::Saved;
    const std::string file = fileToSave(name);
    const QString fileName = QString::fromLocal8Bit(file.c_str());
    const QString folder = folderOf(file);

    // The list takes its place only once the project file that names it has
    // taken its own: a failed save leaves neither behind.
    Tarnel::PendingFile pendingList;
    if (isImageProject()) {
        std::vector<SPtr<OrvaneFrame>> all;
        if (!framesToSave(folder, all))
            return false;
        QByteArray list;
        Tarnel::Camera chosen;
        std::string chosenName;
        for (const auto& frame : all) {
            list += frameListLine(*frame, folder);
            // The first calibrated camera serves the whole list.
            if (!chosen.isValid()) {
                chosen = frame->camera(0);
                chosenName = frame->_cameraName;
            }
            if (!keepThumbnail(*frame, folder))
                return false;
            ++framesSaved_;
        }
        const Tarnel::WriteResult listed = prepareProjectFile(folder, "imageLists.txt", list, pendingList);
        if (!listed)
            return writeFailed(listed, folder + "/imageLists.txt");
        setCameraVariables(config_, chosenName, chosen);
        setImageDatasetVariables(config_, chosenName);
    }
    config_.Insert("ProjectType", "", false);
    config_.Insert("ProjectName", "", false);
    config_.Update();
    const QByteArray script = QByteArray::fromStdString(config_.SaveText(file));
    Tarnel::WriteResult written = replaceProjectFile(folder, QFileInfo(fileName).fileName(), script);
    if (written && isImageProject() && !pendingList.commit())
        written.outcome = Tarnel::WriteResult::Failed;
    return written || writeFailed(written, fileName);
}

bool OrvaneProject::writeFailed(const Tarnel::WriteResult& result, const QString& file)
{
    setSaveFailure(writeFailureText(result, file).toStdString());
    return false;
}
