#pragma once

#include "map/core/MapType.h"
#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <memory>

class QGraphicsSvgItem;
class QGraphicsTextItem;
class QTimer;

namespace internals {
class Core;
}

namespace mapcontrol {

// The signal signature names the map type as "MapType::Types", as the
// Core's does.
using core::MapType;

class MapGraphicItem;
class MapWidgetSettings;

// The slippy-map widget: a graphics view with a scene of its own holding
// the map item, a compass and, on request, the tile loader's counters. It
// owns the map engine's Core and the map item, forwards the Core's signals
// under the same names, keeps the scene as large as the view, starts the
// Core when first shown and stops the loader when closed or destroyed.
// Users work on the map item (`map`) and its core directly. GUI thread only:
// the Core's signals from loader threads reach it queued.
class MapViewWidget : public QGraphicsView {
    Q_OBJECT
    Q_PROPERTY(int MinZoom READ MinZoom WRITE SetMinZoom)
    Q_PROPERTY(bool ShowTileGridLines READ ShowTileGridLines WRITE SetShowTileGridLines)
    Q_PROPERTY(double Zoom READ ZoomTotal WRITE SetZoom)
    Q_PROPERTY(qreal Rotate READ Rotate WRITE SetRotate)
public:
    // Takes ownership of config.
    MapViewWidget(QWidget* parent, MapWidgetSettings* config);
    ~MapViewWidget() override;

    QSize sizeHint() const override;

    void SetShowCompass(const bool& value);
    void SetShowDiagnostics(const bool& value);
    void SetUseOpenGL(const bool& value);
    void SetRotate(const qreal& value);
    internals::PointLatLng GetCurrentMousePosition() const { return currentMousePosition_; }

    int MinZoom() const;
    void SetMinZoom(int zoom);
    bool ShowTileGridLines() const;
    void SetShowTileGridLines(bool show);
    double ZoomTotal() const;
    qreal Rotate() const;

    // Null while hidden.
    QGraphicsSvgItem* Compass() const { return compass_; }
    QGraphicsTextItem* DiagnosticsText() const { return diagText_; }
    MapWidgetSettings* Config() const { return config_.get(); }

    // The Core first: the map item is built over it.
    internals::Core* const core;
    MapGraphicItem* const map;

signals:
    void mouseMove(QMouseEvent* event);
    void mousePress(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    void zoomChanged(double zoomt, double zoom, double zoomd);
    void zoomChanged(int newZoom);
    void OnCurrentPositionChanged(internals::PointLatLng point);
    void OnTileLoadComplete();
    void OnTileLoadStart();
    void OnMapDrag();
    void OnMapZoomChanged();
    void OnMapTypeChanged(MapType::Types type);
    void OnEmptyTileError(int zoom, core::Point pos);
    void OnTilesStillToLoad(int number);

public slots:
    void SetZoom(double zoom);
    void SetZoom(int zoom);
    void emitMapZoomChanged();

private slots:
    void diagRefresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ConnectCore();

    std::unique_ptr<MapWidgetSettings> config_;
    QGraphicsScene scene_;
    QGraphicsSvgItem* compass_ = nullptr;
    internals::PointLatLng currentMousePosition_;
    bool followMouse_ = true;
    std::unique_ptr<QTimer> diagTimer_;
    bool showDiagnostics_ = false;
    QGraphicsTextItem* diagText_ = nullptr;
    bool resizeConnected_ = false;
};

}  // namespace mapcontrol
