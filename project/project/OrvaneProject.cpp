#include "project/project/OrvaneProject.h"

#include "framework/dataset/DatasetFactory.h"
#include "framework/util/Paths.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/engine/OrvaneSystem.h"
#include "project/files/ConfigXml.h"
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

}  // namespace

OrvaneProject::OrvaneProject(const std::string& file)
    : _startTime(std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count())
{
    if (!file.empty())
        open(file);
}

OrvaneProject::~OrvaneProject()
{
    stopRun();
    _dataset.reset();
    {
        // The engine outlives the run thread and may still be handing in
        // results.
        std::lock_guard<std::mutex> lock(_lock);
        _tileManager.reset();
        _map.reset();
    }
    // The engine may still report to its channel while it winds down.
    _engine.reset();
    _channel.reset();
}

std::string& OrvaneProject::projectName()
{
    return _config.GetString("ProjectName", "");
}

std::string& OrvaneProject::projectFolder()
{
    return _config.GetString("ProjectFoler", "");
}

std::string& OrvaneProject::projectType()
{
    return _config.GetString("ProjectType", "");
}

bool OrvaneProject::hasProjectFile()
{
    return _config.Exist("ProjectFile");
}

bool OrvaneProject::isImageProject()
{
    const std::string& type = projectType();
    return type == "Images" || type == "imgs";
}

bool OrvaneProject::open(const std::string& file)
{
    orvaneLog().stream << "load project: " << file;
    if (!loadProjectVariables(_config, file)) {
        orvaneLog().stream << "Can not parse input project file";
        return false;
    }

    const QFileInfo info(QString::fromLocal8Bit(file.c_str()));
    const std::string fileName = Tarnel::getFileName(file);
    const std::string baseName = fileName.substr(0, fileName.find('.'));
    const std::string folder = info.absolutePath().toLocal8Bit().toStdString();

    _config.GetString("ProjectName", baseName);
    projectFolder() = folder;
    _config.GetString("ProjectType", _config.GetString("Dataset.Type", ""));
    for (const char* name : {"ProjectFile", "Config.ParsingFile", "Config.ParsingPath", "Config.ParsingName"})
        _config.Erase(name);

    orvaneLog().stream << "   projectName:   " << projectName();
    orvaneLog().stream << "   projectFolder: " << projectFolder();
    orvaneLog().stream << "   projectType:   " << projectType();

    const std::string kind = datasetKind(projectType());
    if (!kind.empty()) {
        auto dataset = std::dynamic_pointer_cast<OrvaneDataset>(Tarnel::DatasetFactory::Instance().Create(kind));
        if (!dataset || !dataset->open(file))
            return false;
        _dataset = dataset;
        _dataset->setObjectHandle(this);
    }

    _config.Insert("ProjectFile", file, true);
    insertEngineDefaults(_config, _dataset && _dataset->isOnline(), projectFolder());
    resetCacheFolder(QString::fromLocal8Bit(folder.c_str()),
                     QString::fromLocal8Bit(_config.GetString("Tessara.CacheFolder", "").c_str()));
    return true;
}

bool OrvaneProject::exportFile(const std::string& file)
{
    const std::string fileName = Tarnel::getFileName(file);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = fileName.substr(dot + 1);
    SPtr<Tarnel::Map> map;
    SPtr<Tarnel::TileManager> tiles;
    {
        std::lock_guard<std::mutex> lock(_lock);
        map = _map;
        tiles = _tileManager;
    }
    if (extension == "tif" || extension == "png")
        return tiles && tiles->save(file);
    if (extension == "ply")
        return map && map->save(file);
    return false;
}

bool OrvaneProject::frames(std::vector<SPtr<OrvaneFrame>>& out)
{
    std::vector<SPtr<Tarnel::MapFrame>> all;
    if (!_dataset || !_dataset->frames(all))
        return false;
    out.clear();
    for (const auto& frame : all)
        if (auto own = std::dynamic_pointer_cast<OrvaneFrame>(frame))
            out.push_back(own);
    return true;
}
