#pragma once
// The 2D tab of the built-in visualizer: the web base map with the engine's
// mosaic tiles and one marker per project frame over it. It sets the map
// engine up from the configuration store when it is built and keeps the
// home position the window sets. GUI thread only: the visualizer hands
// calls from other threads over.

#include "framework/core/MapFrame.h"
#include "framework/core/TileManager.h"
#include "framework/geometry/Point.h"
#include "map/internals/RectLatLng.h"

#include <QWidget>

#include <vector>

namespace internals {
class Core;
}
namespace mapcontrol {
class MapGraphicItem;
class MapViewWidget;
}  // namespace mapcontrol

class SLAMFrameItemGroup;
class TileLayerItem;

class Visualizer2D : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStartLongitude = 108.918389;
    static constexpr double kStartLatitude = 34.245776;

    explicit Visualizer2D(QWidget* parent = nullptr);
    ~Visualizer2D() override;

    // Marks the frame. Always true.
    virtual bool updateFrame(const SPtr<Tarnel::MapFrame>& frame);
    // The same for several frames in order.
    void updateFrames(const std::vector<SPtr<Tarnel::MapFrame>>& frames);

    // Drops the engine's tile source and every frame marker, then marks
    // `next` as updateFrames() does: what a clear followed by those frames
    // shows, with the markers of ids that come again kept for their new
    // frames rather than deleted and made anew.
    void clear(const std::vector<SPtr<Tarnel::MapFrame>>& next = {});
    void setTileSource(const SPtr<Tarnel::TileManager>& source);
    // Longitude, latitude and altitude as x, y, z; goes home.
    void setHome(const Point3d& lonLatAlt);
    // Shows every frame that has a position, at the largest zoom that fits
    // them all (the home position when none has one), and follows the
    // frames that come later until the user moves the map.
    void goHome();
    bool following() const { return following_; }
    // A value of core::MapType::Types.
    void setMapType(int type);
    void repaintTiles();
    void repaintMap();

    const Point3d& home() const { return home_; }
    mapcontrol::MapViewWidget* mapView() const { return mapView_; }
    mapcontrol::MapGraphicItem* mapItem() const;
    internals::Core* mapCore() const;
    SLAMFrameItemGroup* markers() const { return markers_; }
    TileLayerItem* tileLayer() const { return tileLayer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fits the view to the frames; frames inside the area it was fitted to
    // last leave the view alone.
    void showAllFrames();

    mapcontrol::MapViewWidget* mapView_ = nullptr;
    SLAMFrameItemGroup* markers_ = nullptr;
    TileLayerItem* tileLayer_ = nullptr;
    Point3d home_{kStartLongitude, kStartLatitude, 0};
    bool following_ = false;
    // The area, margin included, the view was last fitted to.
    internals::RectLatLng fitted_;
};
