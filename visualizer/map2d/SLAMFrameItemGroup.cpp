/*
 * Keeps one marker item per frame id and turns each incoming frame into a new marker or a change
 * of icon. updateFrame() and replaceFrames() both go through mark(), which hands new markers to
 * place(). Placement happens at once, or waits until the last PlacementHold ends. Map refreshes
 * arrive at refreshPositions(), which compares the view with placedFor_ and moves the markers only
 * when it differs.
 */
#include "visualizer/map2d/SLAMFrameItemGroup.h"

#include "framework/config/Config.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapGraphicItem.h"
#include "visualizer/map2d/MapRefresh.h"
#include "visualizer/map2d/MarkerIconLayer.h"
#include "visualizer/map2d/SLAMFrameItem.h"

#include <QString>

#include <algorithm>

namespace {

// Indexed by Status, so the order must stay Ready, Start, Finished.
const char* const kIconFiles[] = {"/ready.png", "/start.png", "/finished.png"};

// The program's own status drawings, compiled in with the map view.
const char* const kBuiltInIcons = ":/markers/images";
// The default icon folder holds the tool bar's icons, whose "start.png" is
// the Start action's, not a status icon.
const char* const kToolBarIcons = ":/icon";

QImage readIcon(const std::string& folder, const char* file)
{
    QImage icon;
    if (folder != kToolBarIcons)
        icon.load(QString::fromLocal8Bit((folder + file).c_str()));
    // A file that is missing or unreadable leaves the image null and ends here too.
    if (icon.isNull())
        icon.load(QString(kBuiltInIcons) + file);
    return icon;
}

}  // namespace

SLAMFrameItemGroup::PlacementHold::PlacementHold(SLAMFrameItemGroup& group) : group_(group)
{
    ++group_.holds_;
}

SLAMFrameItemGroup::PlacementHold::~PlacementHold()
{
    group_.endHold();
}

SLAMFrameItemGroup::SLAMFrameItemGroup(mapcontrol::MapGraphicItem* map) : QGraphicsItemGroup(map), map_(map)
{
    Tarnel::Config& config = Tarnel::Config::Instance();
    config.GetInt("Draw.Map2D.FrameStatus", 2);
    const std::string folder = config.GetString("MainWindow.IconFolder", kToolBarIcons);
    for (int status = Ready; status <= Finished; ++status)
        icons_[status] = readIcon(folder, kIconFiles[status]);
    setFlag(ItemIsSelectable);
    iconLayer_ = new MarkerIconLayer(map_, markers_);
    onMapRefresh(map_, this, [this] { refreshPositions(); });
}

SLAMFrameItemGroup::~SLAMFrameItemGroup()
{
    // The markers go before the layer: the destructor of a visible one still calls iconsMoved() on
    // it.
    clear();
    delete iconLayer_;
}

SLAMFrameItemGroup::Status SLAMFrameItemGroup::statusOf(const std::string& frameType)
{
    if (frameType == "OrvaneFrame")
        return Ready;
    if (frameType == "CurrentFrame")
        return Start;
    return Finished;
}

const QImage& SLAMFrameItemGroup::icon(Status status) const
{
    return icons_[status];
}

void SLAMFrameItemGroup::updateFrame(const SPtr<Tarnel::MapFrame>& frame)
{
    Markers none;
    mark(frame, none);
}

void SLAMFrameItemGroup::replaceFrames(const std::vector<SPtr<Tarnel::MapFrame>>& frames)
{
    Markers reusable;
    // With markers_ empty, mark() takes each id as new and looks for its old item in reusable.
    // current_ is reset because its item may be deleted below.
    reusable.swap(markers_);
    current_ = nullptr;
    extent_ = Extent();
    for (const SPtr<Tarnel::MapFrame>& frame : frames)
        mark(frame, reusable);
    for (const auto& entry : reusable)
        delete entry.second;
}

void SLAMFrameItemGroup::mark(const SPtr<Tarnel::MapFrame>& frame, Markers& reusable)
{
    if (!frame)
        return;
    const Status status = statusOf(frame->type());
    const auto found = markers_.find(frame->_id);
    if (found != markers_.end()) {
        SLAMFrameItem* marker = found->second;
        // If id 7 is current and a "CurrentFrame" with id 8 comes, 7 turns to finished and 8 to
        // start.
        if (status == Start) {
            // The frame before the current one is done with.
            if (current_ && current_ != marker)
                current_->setIcon(icons_[Finished]);
            current_ = marker;
        } else if (marker == current_) {
            // The engine also reports its current frame as kept: it stays
            // "start" until the next one is current.
            if (status == Finished)
                return;
            // Reached only for a project frame, which sets the current marker back to ready.
            current_ = nullptr;
        }
        marker->setIcon(icons_[status]);
        return;
    }
    // An engine frame whose id has no marker is dropped.
    if (status != Ready)
        return;
    SLAMFrameItem* marker = nullptr;
    const auto kept = reusable.find(frame->_id);
    if (kept != reusable.end()) {
        marker = kept->second;
        reusable.erase(kept);
        marker->setFrame(frame, icons_[status]);
    } else {
        marker = new SLAMFrameItem(map_, frame, icons_[status], iconLayer_);
    }
    // The hint makes insertion cheap when ids come in ascending order; other orders still work.
    markers_.emplace_hint(markers_.end(), frame->_id, marker);
    place(frame->_id, marker);
    if (marker->hasPosition()) {
        // The extent starts inverted, so a first marker at longitude 116 sets both west and east
        // to 116.
        extent_.west = std::min(extent_.west, marker->longitude());
        extent_.east = std::max(extent_.east, marker->longitude());
        extent_.south = std::min(extent_.south, marker->latitude());
        extent_.north = std::max(extent_.north, marker->latitude());
    }
}

SLAMFrameItem* SLAMFrameItemGroup::marker(std::uint64_t id) const
{
    const auto found = markers_.find(id);
    return found == markers_.end() ? nullptr : found->second;
}

void SLAMFrameItemGroup::clear()
{
    replaceFrames({});
}

SLAMFrameItemGroup::ViewKey SLAMFrameItemGroup::currentView() const
{
    const internals::Core& core = *map_->core;
    return {core.viewOffset.X, core.viewOffset.Y, core.zoom, map_->RenderScale(), map_->MapRect(),
            core.projection.get()};
}

void SLAMFrameItemGroup::refreshPositions()
{
    // placedFor_ stays as it was during a hold, which is how endHold() notices that the view
    // moved.
    if (holds_ > 0)
        return;
    // The map reports a change for every tile it loads; only a moved view
    // moves the markers.
    const ViewKey view = currentView();
    if (view == placedFor_)
        return;
    placedFor_ = view;
    // Every icon moves: the layer draws them all anew once.
    iconLayer_->iconsMoved();
    // As the layer is stale by now, the iconChanged() calls made from refreshPos() draw nothing
    // one by one.
    for (const auto& entry : markers_)
        entry.second->refreshPos();
}

void SLAMFrameItemGroup::place(std::uint64_t id, SLAMFrameItem* marker)
{
    // Ids are kept rather than pointers, because clear() or replaceFrames() may delete a marker
    // before the hold ends.
    if (holds_ > 0)
        unplaced_.push_back(id);
    else
        marker->refreshPos();
}

void SLAMFrameItemGroup::endHold()
{
    // Holds nest: when the first of two ends, the count drops from 2 to 1 and nothing is placed
    // yet.
    if (--holds_ > 0)
        return;
    const ViewKey view = currentView();
    if (view == placedFor_) {
        // In an unchanged view only the markers made during the hold need placing; ids that have
        // lost their marker are skipped.
        for (const std::uint64_t id : unplaced_)
            if (SLAMFrameItem* marker = this->marker(id))
                marker->refreshPos();
    } else {
        // holds_ is 0 here, so this call goes through and places every marker, the waiting ones
        // included.
        refreshPositions();
    }
    unplaced_.clear();
}
