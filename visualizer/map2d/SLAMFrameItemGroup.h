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
#include <vector>

namespace mapcontrol {
class MapGraphicItem;
}

class MarkerIconLayer;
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

    // Markers made, and views moved, while a hold is kept are placed once,
    // when the last hold ends: placing a marker converts its position for
    // the view, which for the thousands of a survey costs as much as making
    // them, and the view usually moves to new markers right after.
    class PlacementHold {
    public:
        explicit PlacementHold(SLAMFrameItemGroup& group);
        ~PlacementHold();
        PlacementHold(const PlacementHold&) = delete;
        PlacementHold& operator=(const PlacementHold&) = delete;

    private:
        SLAMFrameItemGroup& group_;
    };

    // The markers are children of the map item (the group itself stays
    // empty and draws nothing); they follow the map's view changes. Their
    // icons are drawn by a layer over the map that the group makes.
    explicit SLAMFrameItemGroup(mapcontrol::MapGraphicItem* map);
    ~SLAMFrameItemGroup() override;

    void updateFrame(const SPtr<Tarnel::MapFrame>& frame);
    // Deletes every marker.
    void clear();
    // As clear() and then updateFrame() for each frame in order; a marker
    // whose id comes again is kept for its new frame rather than deleted
    // and made anew, which is most of what the markers of a project shown
    // after another would cost.
    void replaceFrames(const std::vector<SPtr<Tarnel::MapFrame>>& frames);

    // Null when the frame id has no marker.
    SLAMFrameItem* marker(std::uint64_t id) const;
    std::size_t size() const { return markers_.size(); }
    // Kept as markers come: a marker keeps its place.
    const Extent& extent() const { return extent_; }
    const QImage& icon(Status status) const;
    const MarkerIconLayer& iconLayer() const { return *iconLayer_; }

    // The status a frame of that type shows.
    static Status statusOf(const std::string& frameType);

private:
    using Markers = std::map<std::uint64_t, SLAMFrameItem*>;

    // updateFrame(), taking a new marker's item from `reusable` when it
    // holds one of the frame's id.
    void mark(const SPtr<Tarnel::MapFrame>& frame, Markers& reusable);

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
    // Places a marker now, or when the hold ends.
    void place(std::uint64_t id, SLAMFrameItem* marker);
    void endHold();

    Markers markers_;
    MarkerIconLayer* iconLayer_ = nullptr;
    // The marker showing "start": the engine has one current frame.
    SLAMFrameItem* current_ = nullptr;
    Extent extent_;
    mapcontrol::MapGraphicItem* const map_;
    QImage icons_[3];
    ViewKey placedFor_;
    int holds_ = 0;
    // The markers made or changed during the hold, by id.
    std::vector<std::uint64_t> unplaced_;
};
