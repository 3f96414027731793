#include "visualizer/map2d/Visualizer2D.h"

#include "framework/config/Config.h"
#include "map/core/CacheFolders.h"
#include "map/core/MapType.h"
#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapViewWidget.h"
#include "map/mapcontrol/MapWidgetSettings.h"
#include "project/frame/OrvaneLog.h"
#include "visualizer/map2d/MapTypeName.h"
#include "visualizer/map2d/SLAMFrameItemGroup.h"
#include "visualizer/map2d/TileLayerItem.h"

#include <QVBoxLayout>

namespace {

constexpr int kDatabaseAndNetwork = 1;
constexpr int kMinZoom = 4;
constexpr int kMinHeight = 256;
const char* const kDefaultMapType = "GaoDeMap";

// The configured map type; a name that is no map type is reported and the
// default is shown instead of a map without tiles.
int configuredMapType(Tarnel::Config& config)
{
    const std::string name = config.GetString("MainWindow.MapType", kDefaultMapType);
    const int type = mapTypeFromName(name);
    if (type >= 0)
        return type;
    orvaneLog().stream << "MainWindow.MapType: no map type is called \"" << name << "\"; showing "
                       << kDefaultMapType;
    return mapTypeFromName(kDefaultMapType);
}

}  // namespace

Visualizer2D::Visualizer2D(QWidget* parent) : QWidget(parent)
{
    Tarnel::Config& config = Tarnel::Config::Instance();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* settings = new mapcontrol::MapWidgetSettings();
    mapView_ = new mapcontrol::MapViewWidget(this, settings);
    layout->addWidget(mapView_);
    mapView_->setMinimumHeight(kMinHeight);
    mapView_->setAutoFillBackground(true);

    settings->SetAccessMode(kDatabaseAndNetwork);
    core::TileService::Global()->SetCapacityMB(config.GetInt("MainWindow.MapCacheSize", 200));
    // The window stores the cache folder before it builds the visualizer;
    // without one the engine keeps its own default rather than the root
    // folder.
    const std::string cacheFolder = config.stringTable.Get("MainWindow.MapCache");
    if (!cacheFolder.empty())
        core::CacheFolders::Global()->SetCacheRoot(QString::fromLocal8Bit((cacheFolder + "/").c_str()));

    mapcontrol::MapGraphicItem* map = mapItem();
    map->SetZoom(config.GetInt("MapWidget.DefaultZoom", 18));
    map->SetMinZoom(kMinZoom);
    mapCore()->SetMaxZoom(config.GetInt("Tessara.MaxZoomLevel", 19));
    setMapType(configuredMapType(config));
    goHome();

    tileLayer_ = new TileLayerItem(map);
    markers_ = new SLAMFrameItemGroup(map);
}

Visualizer2D::~Visualizer2D() = default;

mapcontrol::MapGraphicItem* Visualizer2D::mapItem() const
{
    return mapView_->map;
}

internals::Core* Visualizer2D::mapCore() const
{
    return mapItem()->core;
}

bool Visualizer2D::updateFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    updateFrames({frame});
    return true;
}

void Visualizer2D::updateFrames(const std::vector<SPtr<Tarnel::MapFrame>>& frames)
{
    // New markers and new icons repaint their own small boxes; the map
    // itself need not reload for them.
    for (const SPtr<Tarnel::MapFrame>& frame : frames)
        markers_->updateFrame(frame);
}

void Visualizer2D::clear()
{
    tileLayer_->setTileSource(nullptr);
    markers_->clear();
}

void Visualizer2D::setTileSource(const SPtr<Tarnel::TileManager>& source)
{
    tileLayer_->setTileSource(source);
}

void Visualizer2D::setHome(const Point3d& lonLatAlt)
{
    home_ = lonLatAlt;
    goHome();
}

void Visualizer2D::goHome()
{
    mapCore()->SetPosition(internals::PointLatLng(home_.y, home_.x));
}

void Visualizer2D::setMapType(int type)
{
    mapItem()->SetMapType(static_cast<core::MapType::Types>(type));
}

void Visualizer2D::repaintTiles()
{
    tileLayer_->update();
}

void Visualizer2D::repaintMap()
{
    mapItem()->update();
}
