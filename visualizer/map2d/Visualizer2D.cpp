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

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDatabaseAndNetwork = 1;
constexpr int kMinZoom = 4;
// Home's margin around the frames: a share of their extent on each side, at
// least about twenty metres, so a single frame shows its surroundings without
// pushing a small survey out to a far zoom.
constexpr double kMargin = 0.1;
constexpr double kMinMarginDegrees = 0.0002;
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
    orvaneLog().stream << Visualizer2D::tr("MainWindow.MapType: no map type is called \"%1\"; showing %2")
                              .arg(QString::fromStdString(name), kDefaultMapType)
                              .toLocal8Bit()
                              .constData();
    return mapTypeFromName(kDefaultMapType);
}

}  // namespace

Visualizer2D::Visualizer2D(QWidget* parent) : QWidget(parent)
{
    Tarnel::Config& config = Tarnel::Config::Instance();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The window stores the cache folder before it builds the visualizer;
    // without one the engine keeps its own default rather than the root
    // folder. Named before the map engine's first use, it is the only cache
    // made.
    const std::string cacheFolder = config.stringTable.Get("MainWindow.MapCache");
    if (!cacheFolder.empty())
        core::CacheFolders::UseCacheRoot(QString::fromLocal8Bit((cacheFolder + "/").c_str()));
    auto* settings = new mapcontrol::MapWidgetSettings();
    mapView_ = new mapcontrol::MapViewWidget(this, settings);
    layout->addWidget(mapView_);
    mapView_->setMinimumHeight(kMinHeight);
    mapView_->setAutoFillBackground(true);

    settings->SetAccessMode(kDatabaseAndNetwork);
    core::TileService::Global()->SetCapacityMB(config.GetInt("MainWindow.MapCacheSize", 200));

    mapcontrol::MapGraphicItem* map = mapItem();
    map->SetZoom(config.GetInt("MapWidget.DefaultZoom", 18));
    map->SetMinZoom(kMinZoom);
    mapCore()->SetMaxZoom(config.GetInt("Tessara.MaxZoomLevel", 19));
    setMapType(configuredMapType(config));

    tileLayer_ = new TileLayerItem(map);
    markers_ = new SLAMFrameItemGroup(map);
    goHome();
    mapView_->viewport()->installEventFilter(this);
    mapView_->installEventFilter(this);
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
    // itself need not reload for them. They are placed once the view has
    // moved to them.
    const SLAMFrameItemGroup::PlacementHold hold(*markers_);
    for (const SPtr<Tarnel::MapFrame>& frame : frames)
        markers_->updateFrame(frame);
    if (following_)
        showAllFrames();
}

void Visualizer2D::clear(const std::vector<SPtr<Tarnel::MapFrame>>& next)
{
    tileLayer_->setTileSource(nullptr);
    fitted_ = internals::RectLatLng();
    const SLAMFrameItemGroup::PlacementHold hold(*markers_);
    markers_->replaceFrames(next);
    if (following_ && !next.empty())
        showAllFrames();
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
    following_ = true;
    fitted_ = internals::RectLatLng();
    showAllFrames();
}

void Visualizer2D::showAllFrames()
{
    const SLAMFrameItemGroup::Extent& frames = markers_->extent();
    if (frames.isEmpty()) {
        mapCore()->SetPosition(internals::PointLatLng(home_.y, home_.x));
        return;
    }
    const double west = frames.west, east = frames.east, south = frames.south, north = frames.north;
    // The view moves only once a frame leaves the area it was last fitted
    // to, margin included: moved for every new frame of a flight, it would
    // place every marker of the flight anew each time.
    if (!fitted_.empty && fitted_.Lng <= west && east <= fitted_.Lng + fitted_.WidthLng && north <= fitted_.Lat &&
        fitted_.Lat - fitted_.HeightLat <= south)
        return;
    // A margin, so the outermost markers are not cut by the view's edge;
    // a single frame shows its surroundings.
    const double marginLng = std::max((east - west) * kMargin, kMinMarginDegrees);
    const double marginLat = std::max((north - south) * kMargin, kMinMarginDegrees);
    const internals::RectLatLng area(west - marginLng, north + marginLat, east - west + 2 * marginLng,
                                     north - south + 2 * marginLat);
    fitted_ = area;
    // Moved and zoomed, the markers are placed once.
    const SLAMFrameItemGroup::PlacementHold hold(*markers_);
    const int zoom = std::clamp(mapCore()->BestZoomForArea(area), kMinZoom, std::max(kMinZoom, mapCore()->maxZoom));
    mapCore()->SetPosition(internals::PointLatLng(north - (north - south) / 2, west + (east - west) / 2));
    mapItem()->SetZoom(zoom);
}

bool Visualizer2D::eventFilter(QObject* watched, QEvent* event)
{
    // The user takes the view over: it stays where they put it until Home.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        following_ = false;
        break;
    case QEvent::Resize:
        // Fitted again once the map has taken the new size.
        if (following_ && watched == mapView_->viewport())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (following_)
                        goHome();
                },
                Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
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
