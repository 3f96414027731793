#include "project/project/OrvaneProject.h"

#include "framework/dataset/DatasetFactory.h"
#include "framework/util/Paths.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/OrvaneSystem.h"
#include "project/files/ProjectDocument.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/project/CacheFolder.h"
#include "project/project/EngineDefaults.h"
#include "project/project/RunChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <chrono>

namespace {

// The dataset kind a project type names, as the factory's extension.
std::string datasetKind(const std::string& projectType)
{
    if (projectType == "Images" || projectType == "imgs")
        return ".imgs";
    if (projectType == "Internet")
        return ".net";
    return std::string();
}

// The open's lines in the log, in the user's language.
void logOpening(const QString& line)
{
    orvaneLog().stream << line.toUtf8().constData();
}

QString localText(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

// The kinds the program writes are words of the user's language; any other
// type is the file's own.
QString projectTypeText(const std::string& type)
{
    if (type == "Images")
        return OrvaneProject::tr("Images");
    if (type == "Internet")
        return OrvaneProject::tr("Internet");
    return localText(type);
}

enum class ExportKind { None, PointCloud, Ortho };

ExportKind exportKind(const std::string& file)
{
    const std::string fileName = Tarnel::getFileName(file);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return ExportKind::None;
    const std::string extension = fileName.substr(dot + 1);
    if (extension == "tif" || extension == "tiff" || extension == "png")
        return ExportKind::Ortho;
    if (extension == "ply")
        return ExportKind::PointCloud;
    return ExportKind::None;
}

}  // namespace

OrvaneProject::OrvaneProject(const std::string& file)
    : startTime_(std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count())
{
    if (!file.empty())
        open(file);
}

OrvaneProject::~OrvaneProject()
{
    stopRun();
    setDataset(nullptr);
    {
        // The engine outlives the run thread and may still be handing in
        // results.
        std::lock_guard<std::mutex> lock(lock_);
        tileManager_.reset();
        map_.reset();
    }
    // The engine may still report to its channel while it winds down.
    engine_.reset();
    channel_.reset();
}

SPtr<OrvaneDataset> OrvaneProject::dataset()
{
    std::lock_guard<std::mutex> lock(lock_);
    return dataset_;
}

void OrvaneProject::setDataset(SPtr<OrvaneDataset> dataset)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        dataset_.swap(dataset);
    }
    // The old one is released outside the lock: a network dataset joins its
    // receive thread, which may be handing a frame to this project.
}

std::string& OrvaneProject::projectName()
{
    return config_.GetString("ProjectName", "");
}

std::string& OrvaneProject::projectFolder()
{
    return config_.GetString("ProjectFoler", "");
}

std::string& OrvaneProject::projectType()
{
    return config_.GetString("ProjectType", "");
}

bool OrvaneProject::hasProjectFile()
{
    return config_.Exist("ProjectFile");
}

bool OrvaneProject::isImageProject()
{
    const std::string& type = projectType();
    return type == "Images" || type == "imgs";
}

bool OrvaneProject::open(const std::string& file)
{
    logOpening(tr("load project: ") + localText(file));
    const auto cancelled = [&] {
        if (!openCancelled_.load())
            return false;
        logOpening(tr("Opening of %1 cancelled").arg(localText(file)));
        return true;
    };
    // Read and parsed once: the variables now, the frames or the stream's
    // address from what was read, below.
    ProjectDocument document;
    if (!document.read(config_, file, &openCancelled_)) {
        if (!cancelled())
            logOpening(tr("Can not parse input project file"));
        return false;
    }
    // The script form always names the project's kind; a script that does
    // not is some other file, and would open as an empty project that runs
    // nothing.
    if (document.form() == ProjectFileForm::Script && !config_.Exist("ProjectType") &&
        !config_.Exist("Dataset.Type")) {
        logOpening(tr("Not a project file: ") + localText(file));
        return false;
    }

    const QFileInfo info(QString::fromLocal8Bit(file.c_str()));
    const std::string fileName = Tarnel::getFileName(file);
    const std::string baseName = fileName.substr(0, fileName.find('.'));
    const std::string folder = info.absolutePath().toLocal8Bit().toStdString();

    config_.GetString("ProjectName", baseName);
    projectFolder() = folder;
    config_.GetString("ProjectType", config_.GetString("Dataset.Type", ""));
    for (const char* name : {"ProjectFile", "Config.ParsingFile", "Config.ParsingPath", "Config.ParsingName"})
        config_.Erase(name);

    logOpening(tr("   projectName:   ") + localText(projectName()));
    logOpening(tr("   projectFolder: ") + localText(projectFolder()));
    logOpening(tr("   projectType:   ") + projectTypeText(projectType()));

    const std::string kind = datasetKind(projectType());
    // Only photos are listed in the document.
    if (kind != ".imgs")
        document.release();
    if (!kind.empty() && !openDataset(kind, file, {config_, document.images(), &openCancelled_})) {
        cancelled();
        return false;
    }
    document.release();
    if (cancelled())
        return false;

    config_.Insert("ProjectFile", file, true);
    const SPtr<OrvaneDataset> opened = this->dataset();
    insertEngineDefaults(config_, opened && opened->isOnline(), projectFolder());
    const QString projectFolderText = QString::fromLocal8Bit(folder.c_str());
    const QString cacheFolder = confinedCacheFolder(
        projectFolderText, QString::fromLocal8Bit(config_.GetString("Tessara.CacheFolder", "").c_str()));
    if (cacheFolder.isEmpty())
        config_.Insert("Tessara.CacheFolder", "", true);
    resetCacheFolder(projectFolderText, cacheFolder);
    return true;
}

bool OrvaneProject::openDataset(const std::string& kind, const std::string& file, const ProjectContents& contents)
{
    auto dataset = std::dynamic_pointer_cast<OrvaneDataset>(Tarnel::DatasetFactory::Instance().Create(kind));
    if (!dataset)
        return false;
    {
        std::lock_guard<std::mutex> lock(lock_);
        opening_ = dataset;
    }
    // Before the open: a live dataset delivers from the moment its open
    // starts the receive thread.
    dataset->setObjectHandle(this);
    const bool opened = dataset->openProject(file, contents) && !openCancelled_.load();
    {
        std::lock_guard<std::mutex> lock(lock_);
        opening_.reset();
    }
    if (!opened)
        return false;
    setDataset(dataset);
    return true;
}

void OrvaneProject::cancelOpen()
{
    openCancelled_.store(true);
}

float OrvaneProject::openProgress()
{
    SPtr<OrvaneDataset> opening;
    {
        std::lock_guard<std::mutex> lock(lock_);
        opening = opening_;
    }
    // Negative while the dataset builds its frames: the share still to go.
    const float progress = opening ? opening->progress() : 0.0f;
    return progress < 0 ? 1.0f + progress : -1.0f;
}

bool OrvaneProject::hasExportSource(const std::string& file)
{
    std::lock_guard<std::mutex> lock(lock_);
    switch (exportKind(file)) {
    case ExportKind::Ortho:
        return tileManager_ != nullptr;
    case ExportKind::PointCloud:
        return map_ != nullptr;
    case ExportKind::None:
        break;
    }
    return false;
}

bool OrvaneProject::isExportName(const std::string& file)
{
    return exportKind(file) != ExportKind::None;
}

bool OrvaneProject::exportFile(const std::string& file)
{
    SPtr<Tarnel::Map> map;
    SPtr<Tarnel::TileManager> tiles;
    {
        std::lock_guard<std::mutex> lock(lock_);
        map = map_;
        tiles = tileManager_;
    }
    switch (exportKind(file)) {
    case ExportKind::Ortho:
        return tiles && tiles->save(file);
    case ExportKind::PointCloud:
        return map && map->save(file);
    case ExportKind::None:
        break;
    }
    return false;
}

bool OrvaneProject::frames(std::vector<SPtr<OrvaneFrame>>& out)
{
    std::vector<SPtr<Tarnel::MapFrame>> all;
    const SPtr<OrvaneDataset> dataset = this->dataset();
    if (!dataset || !dataset->frames(all))
        return false;
    out.clear();
    for (const auto& frame : all)
        if (auto own = std::dynamic_pointer_cast<OrvaneFrame>(frame))
            out.push_back(own);
    return true;
}
