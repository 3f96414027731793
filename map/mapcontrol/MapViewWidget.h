#pragma once

#include "map/core/MapType.h"
#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"

#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

class QGraphicsItemGroup;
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
// Markers placed by the operations below.
class UAVItem;
class GPSItem;
class HomeItem;
class GCSItem;
class GuidedTargetItem;
class DistanceMeasureItem;
class CircularFlightItem;
class WayPointItem;
class WaypointLineItem;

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

    // Markers, waypoints and the ripper (MapViewWidgetMarkers.cpp and
    // MapViewWidgetWaypoints.cpp). Every marker is a child of the map item.
    // Single markers: made when shown and missing, deleted when hidden.
    void SetShowUAV(const bool& value);
    void SetShowHome(const bool& value);
    void SetShowGCS(const bool& value);
    void SetShowGuidedTarget(const bool& value);
    void SetShowDistanceMeasure(const bool& value);
    void SetShowCircularFlight(const bool& value);
    void SetUavPic(const QString& name);
    // Null while hidden.
    UAVItem* UAV() const;
    GPSItem* GPS() const;
    HomeItem* Home() const;
    GCSItem* GCS() const;
    GuidedTargetItem* GuidedTarget() const;
    DistanceMeasureItem* DistanceMeasure() const;
    CircularFlightItem* CircularFlight() const;

    // Numbered aircraft; a marker already under the id is deleted.
    UAVItem* AddUAV(const int& id);
    void AddUAV(const int& id, UAVItem* uav);
    void DeleteUAV(const int& id);
    QMap<int, UAVItem*> GetUAVS() const;

    // Waypoints are the map item's children of the waypoint type; those
    // made or adopted here hear of each other's insertions, deletions and
    // renumberings.
    WayPointItem* WPCreate();
    void WPCreate(WayPointItem* item);
    void WPCreate(const internals::PointLatLng& coord, WayPointItem* item);
    WayPointItem* WPCreate(const internals::PointLatLng& coord, const int& altitude);
    WayPointItem* WPCreate(const internals::PointLatLng& coord, const int& altitude, const QString& description);
    WayPointItem* WPInsert(const int& position);
    void WPInsert(WayPointItem* item, const int& position);
    WayPointItem* WPInsert(const internals::PointLatLng& coord, const int& altitude, const int& position);
    WayPointItem* WPInsert(const internals::PointLatLng& coord, const int& altitude, const QString& description,
                           const int& position);
    void WPDelete(WayPointItem* item);
    void WPDeleteAll();
    QList<WayPointItem*> WPSelected();
    void WPRenumber(WayPointItem& item, const int& newnumber);
    void ConnectWP(WayPointItem* item);
    QMap<int, WayPointItem*> WaypointsByNumber();

    // Lines between waypoints, found by the waypoints' numbers. A line
    // that lost a waypoint is dropped before any of these looks at it.
    void WPLineCreate(WayPointItem* from, WayPointItem* to, const QColor& colour);
    void WPLineDelete(WayPointItem* from, WayPointItem* to);
    void WPLinesRemoveAt(WayPointItem* wp);
    void WPLinesDeleteAll();
    QList<WaypointLineItem*> WaypointLines();

    static double Bearing(const internals::PointLatLng& from, const internals::PointLatLng& to);
    // Distance in kilometres.
    static internals::PointLatLng DestinationPoint(const internals::PointLatLng& source, double bearing,
                                                   double distance);

    // The Core first: the map item is built over it.
    internals::Core* const core;
    MapGraphicItem* const map;

signals:
    void mouseMove(QMouseEvent* event);
    void mousePress(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    void zoomChanged(double zoomt, double zoom, double zoomd);
    void zoomChanged(int newZoom);
    // Waypoints and aircraft markers.
    void WPNumberChanged(int oldnumber, int newnumber, WayPointItem* waypoint);
    void WPValuesChanged(WayPointItem* waypoint);
    void WPReached(WayPointItem* waypoint);
    void WPInserted(int number, WayPointItem* waypoint);
    void WPDeleted(int number);
    void UAVReachedWayPoint(int waypointnumber, WayPointItem* waypoint);
    void UAVLeftSafetyBouble(internals::PointLatLng position);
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

public slots:
    // Rips the selected area into the tile caches.
    void RipMap();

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

    // Markers and waypoints.
    void AdoptWP(WayPointItem* item);
    void DropBrokenLines();
    QPointer<UAVItem> uav;
    QPointer<GPSItem> gps;
    QPointer<HomeItem> home;
    QPointer<GCSItem> gcs;
    QPointer<GuidedTargetItem> guidedTarget;
    QPointer<DistanceMeasureItem> distanceMeasure;
    QPointer<CircularFlightItem> circularFlight;
    QMap<int, QGraphicsItemGroup*> uavGroups;
    QMap<int, QPointer<UAVItem>> uavs;
    QList<QPointer<WaypointLineItem>> waypointLines;
};

}  // namespace mapcontrol
