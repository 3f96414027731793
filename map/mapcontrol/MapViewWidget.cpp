/*
 * Ties a graphics view, its scene, the map item and the Core together. The constructor puts the
 * map in the scene and relays the Core's signals; showEvent then links the map to the scene's size
 * and activates it, and closeEvent and the destructor stop the loading. A resize travels from view
 * to scene rectangle to map, and a mouse position from viewport to scene to map pixels to
 * coordinates. Zoom, rotation and grid calls go to the map item, which holds that state. The
 * compass and the counters' text are scene items beside the map, so they do not turn with it by
 * themselves.
 */
#include "map/mapcontrol/MapViewWidget.h"

#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "map/mapcontrol/MapWidgetSettings.h"

#include <QCloseEvent>
#include <QGraphicsSvgItem>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

namespace mapcontrol {

namespace {

constexpr int kDiagnosticsIntervalMs = 500;
const char* const kCompassPicture = ":/markers/images/compas.svg";

}  // namespace

MapViewWidget::MapViewWidget(QWidget* parent, MapWidgetSettings* config)
    : QGraphicsView(parent), core(new internals::Core), map(new MapGraphicItem(core, config)), config_(config)
{
    core->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The scene is always exactly as large as the view: nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scene owns the map from here on, yet the destructor deletes it by hand to control the
    // order; a deleted item takes itself out of its scene.
    scene_.addItem(map);
    setScene(&scene_);
    // Asks sizeHint(), which reads the map item, so the map must exist by now.
    adjustSize();
    ConnectCore();
    SetShowDiagnostics(false);
    setMouseTracking(followMouse_);
    SetShowCompass(true);
}

// Signals are joined directly to signals, so listeners of the view need not know the Core.
// OnMapZoomChanged is used twice: passed on as it is, and turned into zoomChanged(int) by
// emitMapZoomChanged.
void MapViewWidget::ConnectCore()
{
    using internals::Core;
    connect(map, &MapGraphicItem::zoomChanged, this,
            QOverload<double, double, double>::of(&MapViewWidget::zoomChanged));
    connect(core, &Core::OnCurrentPositionChanged, this, &MapViewWidget::OnCurrentPositionChanged);
    connect(core, &Core::OnEmptyTileError, this, &MapViewWidget::OnEmptyTileError);
    connect(core, &Core::OnMapDrag, this, &MapViewWidget::OnMapDrag);
    connect(core, &Core::OnMapTypeChanged, this, &MapViewWidget::OnMapTypeChanged);
    connect(core, &Core::OnMapZoomChanged, this, &MapViewWidget::OnMapZoomChanged);
    connect(core, &Core::OnMapZoomChanged, this, &MapViewWidget::emitMapZoomChanged);
    connect(core, &Core::OnTileLoadComplete, this, &MapViewWidget::OnTileLoadComplete);
    connect(core, &Core::OnTileLoadStart, this, &MapViewWidget::OnTileLoadStart);
    connect(core, &Core::OnTilesStillToLoad, this, &MapViewWidget::OnTilesStillToLoad);
}

// The loader's threads end, or at least can no longer reach the map item
// or this widget, before anything they report to goes: the map item (whose
// children are the placed items), then the Core, which waits for any run
// still busy, then the settings they both read.
MapViewWidget::~MapViewWidget()
{
    core->StopLoading();
    QObject::disconnect(core, nullptr, map, nullptr);
    QObject::disconnect(core, nullptr, this, nullptr);
    delete map;
    // The Core is also this widget's QObject child. Deleting it here takes it off the child list,
    // so the base destructor does not delete it again.
    delete core;
    config_.reset();
    diagTimer_.reset();
    // Deletes the compass and the counters' text if they are shown; the map item has already left
    // the scene.
    scene_.clear();
    setScene(nullptr);
}

QSize MapViewWidget::sizeHint() const
{
    return map->SizeHint();
}

// The scene's items handle the press before listeners hear of it, as with release and move. The
// event lives only for this call, so receivers must be connected directly, not queued.
void MapViewWidget::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    emit mousePress(event);
}

void MapViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    emit mouseRelease(event);
}

void MapViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    // Going through the scene and the map item's own coordinates takes the item's transform into
    // account. The casts below cut off the fraction: 10.9 becomes pixel 10.
    const QPointF local = map->mapFromScene(mapToScene(event->pos()));
    currentMousePosition_ = map->LocalToLatLng(static_cast<int>(local.x()), static_cast<int>(local.y()));
    emit mouseMove(event);
}

void MapViewWidget::resizeEvent(QResizeEvent* event)
{
    // Until the first show the map is not connected to sceneRectChanged, so earlier resizes change
    // the scene only and showEvent has to catch up.
    if (scene())
        scene()->setSceneRect(0, 0, event->size().width(), event->size().height());
    QGraphicsView::resizeEvent(event);
}

// The map adopts the view's size when shown as well, not only on the next
// resize: a view shown at its final size would otherwise keep the map's
// initial rectangle, off centre.
void MapViewWidget::showEvent(QShowEvent* event)
{
    // A widget can be shown many times; the unique connection keeps one resize from reaching the
    // map once per show.
    connect(&scene_, &QGraphicsScene::sceneRectChanged, map,
            QOverload<const QRectF&>::of(&MapGraphicItem::resize), Qt::UniqueConnection);
    map->resize();
    map->Activate();
    QGraphicsView::showEvent(event);
}

void MapViewWidget::closeEvent(QCloseEvent* event)
{
    // Closing need not destroy the widget, and a later show calls Activate() again. The destructor
    // calls StopLoading() too, so that call must bear repeating.
    core->StopLoading();
    event->accept();
}

void MapViewWidget::SetShowCompass(const bool& value)
{
    if (!value) {
        delete compass_;
        compass_ = nullptr;
        return;
    }
    if (compass_)
        return;
    compass_ = new QGraphicsSvgItem(QString::fromLatin1(kCompassPicture));
    // The scale is set once from the size at creation: 1000 by 600 gives 0.1 + 0.05 = 0.15, and
    // 500 by 300 gives 0.1 + 0.025 / 2 = 0.1125.
    compass_->setScale(0.1 + (width() * 0.05 / 1000) * height() / 600);
    compass_->setFlag(QGraphicsItem::ItemIsMovable, false);
    scene_.addItem(compass_);
    const QRectF bounds = compass_->boundingRect();
    // Scaling and turning both work about the centre, so the compass stays in place when SetRotate
    // turns it. A picture 200 wide starting at 0 gets x = 65 - 100 = -35, which puts its centre at
    // 65 whatever the scale.
    compass_->setTransformOriginPoint(bounds.center());
    compass_->setPos(65 - bounds.width() / 2, 65 - bounds.height() / 2);
    compass_->setZValue(3.0);
    compass_->setOpacity(0.6);
}

void MapViewWidget::SetRotate(const qreal& value)
{
    map->SetRotate(value);
    if (compass_ && compass_->rotation() != value)
        compass_->setRotation(value);
}

// Showing only starts the timer; diagRefresh makes the text at the first timeout, half a second
// later. Calling it again with true replaces the timer and keeps the text.
void MapViewWidget::SetShowDiagnostics(const bool& value)
{
    showDiagnostics_ = value;
    if (!value) {
        delete diagText_;
        diagText_ = nullptr;
        diagTimer_.reset();
        return;
    }
    diagTimer_ = std::make_unique<QTimer>();
    connect(diagTimer_.get(), &QTimer::timeout, this, &MapViewWidget::diagRefresh);
    diagTimer_->start(kDiagnosticsIntervalMs);
}

void MapViewWidget::diagRefresh()
{
    if (!showDiagnostics_) {
        delete diagText_;
        diagText_ = nullptr;
        return;
    }
    if (!diagText_) {
        diagText_ = new QGraphicsTextItem;
        scene_.addItem(diagText_);
        diagText_->setPos(10, 100);
        diagText_->setZValue(3.0);
        diagText_->setFlag(QGraphicsItem::ItemIsMovable, true);
        diagText_->setDefaultTextColor(Qt::yellow);
    }
    const core::TileStatistics s = core->Statistics();
    // Each arg() fills the lowest-numbered place left, so the order of the values must match the
    // labels.
    diagText_->setPlainText(QStringLiteral("Network errors:%1\nEmpty Tiles:%2\nTimeOuts:%3\nRunningThreads:%4\n"
                                           "TilesFromMem:%5\nTilesFromNet:%6\nTilesFromDB:%7")
                                .arg(s.networkErrors)
                                .arg(s.emptyTiles)
                                .arg(s.timeOuts)
                                .arg(s.runningThreads)
                                .arg(s.tilesFromMem)
                                .arg(s.tilesFromNet)
                                .arg(s.tilesFromDB));
}

// A plain widget gives the raster viewport back.
void MapViewWidget::SetUseOpenGL(const bool& value)
{
    if (value) {
        auto* gl = new QOpenGLWidget;
        QSurfaceFormat format = gl->format();
        // The format must be set before the widget creates its OpenGL context, hence before it
        // becomes the viewport. setViewport() takes ownership and deletes the former viewport.
        format.setSamples(4);
        gl->setFormat(format);
        setViewport(gl);
    } else {
        setViewport(new QWidget);
    }
    update();
}

void MapViewWidget::SetZoom(double zoom)
{
    map->SetZoom(zoom);
}

void MapViewWidget::SetZoom(int zoom)
{
    map->SetZoom(zoom);
}

void MapViewWidget::emitMapZoomChanged()
{
    // Reads the zoom from the map item, since the Core's signal carries none, and cuts it to a
    // whole level: 7.9 is reported as 7.
    emit zoomChanged(static_cast<int>(map->ZoomReal()));
}

int MapViewWidget::MinZoom() const
{
    return map->MinZoom();
}

void MapViewWidget::SetMinZoom(int zoom)
{
    map->SetMinZoom(zoom);
}

bool MapViewWidget::ShowTileGridLines() const
{
    return map->ShowTileGridLines();
}

void MapViewWidget::SetShowTileGridLines(bool show)
{
    map->SetShowTileGridLines(show);
}

double MapViewWidget::ZoomTotal() const
{
    return map->ZoomTotal();
}

qreal MapViewWidget::Rotate() const
{
    return map->MapRotation();
}

}  // namespace mapcontrol
