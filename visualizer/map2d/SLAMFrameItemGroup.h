#pragma once
// The frame markers of the 2D map, by frame id. The project's own frames
// ("OrvaneFrame") create markers with the "ready" icon; the engine's frames
// of the same ids later switch them to "start" (its current frame,
// "CurrentFrame") or "finished" (any other type). GUI thread only.

#include "framework/core/MapFrame.h"

#include <QGraphicsItemGroup>
#include <QImage>
#include <QObject>

#include <cstdint>
#include <map>

namespace mapcontrol {
class MapGraphicItem;
}

class SLAMFrameItem;

class SLAMFrameItemGroup : public QObject, public QGraphicsItemGroup {
public:
    enum Status { Ready, Start, Finished };

    // The longitudes and latitudes that the markers with a GPS position
    // span; empty without any.
    struct Extent {
        double west = 180;
        double east = -180;
        double south = 90;
        double north = -90;

        bool isEmpty() const { return west > east; }
    };

    // The markers are children of the map item (the group itself stays
    // empty and draws nothing); they follow the map's view changes.
    explicit SLAMFrameItemGroup(mapcontrol::MapGraphicItem* map);
    ~SLAMFrameItemGroup() override;

    void updateFrame(const SPtr<Tarnel::MapFrame>& frame);
    // Deletes every marker.
    void clear();

    // Null when the frame id has no marker.
    SLAMFrameItem* marker(std::uint64_t id) const;
    std::size_t size() const { return markers_.size(); }
    // Kept as markers come: a marker keeps its place.
    const Extent& extent() const { return extent_; }
    const QImage& icon(Status status) const;

    // The status a frame of that type shows.
    static Status statusOf(const std::string& frameType);

private:
    // What places a marker in the map item: it changes when the view pans,
    // zooms, turns, resizes or changes its projection, and not when a tile
    // arrives.
    struct ViewKey {
        int offsetX = 0;
        int offsetY = 0;
        int zoom = -1;
        double renderScale = 0;
        QRectF mapRect;
        const void* projection = nullptr;

        bool operator==(const ViewKey& o) const
        {
            return offsetX == o.offsetX && offsetY == o.offsetY && zoom == o.zoom && renderScale == o.renderScale &&
                   mapRect == o.mapRect && projection == o.projection;
        }
    };

    ViewKey currentView() const;
    // Re-places the markers after the view changed.
    void refreshPositions();

    std::map<std::uint64_t, SLAMFrameItem*> markers_;
    // The marker showing "start": the engine has one current frame.
    SLAMFrameItem* current_ = nullptr;
    Extent extent_;
    mapcontrol::MapGraphicItem* const map_;
    QImage icons_[3];
    ViewKey placedFor_;
};
