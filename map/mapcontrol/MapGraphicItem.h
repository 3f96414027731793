#pragma once

#include "map/core/MapType.h"
#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/internals/RectLatLng.h"
#include "map/mapcontrol/TilePixmapCache.h"

#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>

#include <initializer_list>

namespace internals {
class Core;
}

namespace mapcontrol {

class MapWidgetSettings;

// The graphics item that shows the base map: it paints the tiles its core
// has loaded, pans on drags, zooms on wheel turns and on a Shift-drag
// rectangle, adds a digital zoom past the core's highest level, and converts
// between geographic points and its own pixels for every item placed on it.
// Items drawn on the map are its children.
//
// The total zoom is ZoomReal() + ZoomDigi(): the first part is carried by
// the core's tiles, the second is a scale applied at paint time. GUI thread
// only; the core's signals from its loader threads arrive queued.
class MapGraphicItem : public QObject, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    // Neither pointer is owned; both must outlive the item.
    MapGraphicItem(internals::Core* core, MapWidgetSettings* config);
    ~MapGraphicItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

    core::Point LatLngToLocal(const internals::PointLatLng& point) const;
    internals::PointLatLng LocalToLatLng(int x, int y) const;

    double ZoomReal() const { return zoomReal_; }
    double ZoomTotal() const { return zoomReal_ + zoomDigi_; }
    double ZoomDigi() const { return zoomDigi_; }
    int CoreZoom() const;
    double RenderScale() const { return renderScale_; }
    // Kept within the map type's highest zoom, the digital zoom included.
    void SetZoom(const double& value);
    void ApplyCoreZoom(const int& zoom);
    // Changes the core's map type (dropping lastImage); the item's zoom
    // follows when the new type has fewer levels.
    void SetMapType(core::MapType::Types type);

    int MinZoom() const { return minZoom_; }
    // Takes effect with the next zoom change.
    void SetMinZoom(int zoom) { minZoom_ = zoom; }
    bool ShowTileGridLines() const { return showTileGridLines_; }
    void SetShowTileGridLines(bool show);

    // Degrees, clockwise.
    double MapRotation() const { return rotation_; }
    void SetRotate(double angle);
    // The unrotated rectangle the map covers, in item coordinates.
    QRectF MapRect() const { return mapRect_; }
    // The rectangle that holds rect turned by angle degrees, with its
    // top-left corner kept.
    static QRectF RotatedBounds(const QRectF& rect, const double& angle);

    internals::RectLatLng SelectedArea() const { return selectedArea_; }
    bool Selecting() const { return selecting_; }

    void Activate();
    // The world size at the lowest zoom.
    QSize SizeHint() const;
    // Centres the view on the area and zooms so it fits; false when no
    // zoom level fits it.
    bool SetZoomToFitRect(const internals::RectLatLng& rect);
    // The pixels that metres eastwards of a point span on the map.
    float MetresToPixels(double metres, internals::PointLatLng at) const;
    void MoveByPixels(const int& dx, const int& dy);

    const TilePixmapCache& PixmapCache() const { return pixmaps_; }

    internals::Core* const core;
    MapWidgetSettings* const config;
    // A scaled picture of the map taken before a zoom-in of one or two
    // levels, shown beneath tiles that have not arrived yet; null when
    // there is none. Clear it before changing the map type.
    QImage lastImage;
    // The core's view offset scaled as lastImage was.
    core::Point lastImagePoint;

signals:
    // Every change of the core's zoom level.
    void zoomChanged(double zoomtotal, double zoomreal, double zoomdigi);
    // Sent once per direct child at every refresh of the placed items
    // (waypoint lines follow it), never when the map has no children.
    void mapChanged();

public slots:
    void SetSelectedArea(const internals::RectLatLng& area);
    void Core_OnNeedInvalidation();
    void ChildPosRefresh();
    void FollowCoreZoom();
    void resize(const QRectF& rect);
    void resize();

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void UpdateGeometry();
    void DrawMap2D(QPainter* painter);
    void DrawTileGrid(QPainter* painter, const QRect& rect, const core::Point& tile) const;
    void DrawSelection(QPainter* painter) const;
    void BuildLastImage(int levels);
    // Calls RefreshPos on the children of the given types.
    void RefreshChildren(std::initializer_list<int> types);
    bool ZoomToArea(const internals::RectLatLng& area);
    // The pixel offset of the digital zoom, which scales about the centre.
    QPointF DigitalOrigin() const;

    bool showTileGridLines_ = false;
    double renderScale_ = 1.0;
    int minZoom_ = 2;
    internals::RectLatLng selectedArea_;
    internals::PointLatLng selectionStart_;
    internals::PointLatLng selectionEnd_;
    double zoomReal_ = 0;
    double rotation_ = 0;
    double zoomDigi_ = 0;
    QRectF mapRect_{0, 0, 1022, 680};
    bool selecting_ = false;
    TilePixmapCache pixmaps_;
};

}  // namespace mapcontrol
