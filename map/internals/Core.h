#pragma once

#include "map/core/IntSize.h"
#include "map/core/MapType.h"
#include "map/core/Point.h"
#include "map/core/TileStatistics.h"
#include "map/internals/PixelRect.h"
#include "map/internals/PointLatLng.h"
#include "map/internals/PureProjection.h"
#include "map/internals/RectLatLng.h"
#include "map/internals/TileTable.h"

#include <QList>
#include <QObject>
#include <QRunnable>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace internals {

// The signal signature names the map type as "MapType::Types".
using core::MapType;

// One tile of the view to load, with what the loader needs to fetch it, all
// taken on the GUI thread when it was queued. Two requests are the same
// when position and zoom are; the ticket tells one queuing from another.
struct TileRequest {
    core::Point pos;
    int zoom = 0;
    int type = 0;
    // The tile row that the Pergo service numbers from the south uses this.
    int maxRow = 0;
    quint64 ticket = 0;
    // The tile shows in the view, not only in the margin around it.
    bool inView = false;
    // Tries that failed since the view asked for the tile; the pause before
    // the next try grows with them.
    int failures = 0;
    // The layers fetched so far, the next layer to fetch and its failed
    // tries.
    QList<QByteArray> layers;
    int layer = 0;
    int layerTries = 0;
    // When a tile that waits after a failed try may be tried again.
    std::chrono::steady_clock::time_point due;
};

inline bool operator==(const TileRequest& a, const TileRequest& b)
{
    return a.pos == b.pos && a.zoom == b.zoom;
}

// The state of one map view and its tile loader.
//
// View side: every view operation runs on the thread that drives the view
// (the GUI thread) and never waits for the network, except ChangeMapType,
// StopLoading and the destructor, which wait for the runs in progress to
// end; those give up their fetches at once, so the wait is short.
//
// Loader side: each queued request starts one run on the Core's pool (at
// most 10 threads). A run first looks the tile up in the memory cache and
// the tile database; only a tile they lack waits for one of five network
// slots, so tiles the caches hold show at once whatever the network does.
// A run stores the tile in tileTable. Runs read nothing of the view: a
// request carries its own position, zoom and map type. When the view
// moves, requests for tiles it no longer shows are dropped, queued or
// running: a fetch in flight gives up its network slot at once, so the new
// place never waits for the old one. A tile whose try failed (server
// flaky or gone, tile database locked) waits before its next try, each
// tile after its own pause, which grows with its failures
// (TileService::RetryBackoff), and holds no network slot while it waits;
// so the view fills once the cause is gone, and one tile that failed late
// does not hold up the rest.
// A tile back from its pause waits for a slot before the tiles outside
// the view. The pauses are timed on the Core's own thread, whose event
// loop must run; a change of the view asks for its waiting tiles at once.
//
// Signals: OnNeedInvalidation, OnTileLoadComplete and OnTilesStillToLoad
// come from pool threads as well as from the view's thread; connect to
// them with the automatic (queued) connection type and keep the slots
// short, they come once per tile. The other signals come only from the
// view operations, on the caller's thread. The constructor registers
// "MapType::Types", "core::Point" and "internals::PointLatLng" for queued
// connections.
//
// Painting reads tiles with tileTable.FindTile, which returns a shared
// pointer that stays valid while the painter holds it; the table only ever
// holds tiles of the current zoom.
class Core : public QObject, public QRunnable {
    Q_OBJECT
public:
    Core();
    ~Core() override;

    // View.
    void Activate();
    void SetPosition(const PointLatLng& point);
    void CentreOnPosition();
    // Kept within 0 and the highest zoom (MaxZoom).
    void ChangeZoom(const int& newZoom);
    void RecentreAfterZoom();
    void ResizeView(const int& width, const int& height);
    void RecomputeCentreTile();
    void StartPan(const core::Point& p);
    void PanTo(const core::Point& p);
    void PanBy(const core::Point& delta);
    void EndPan();
    PointLatLng ViewToLatLng(int x, int y) const;
    core::Point LatLngToView(const PointLatLng& point) const;
    int BestZoomForArea(const RectLatLng& area) const;
    // Waits until the runs in progress have ended before it reloads.
    void ChangeMapType(const core::MapType::Types& type);
    RectLatLng ViewArea() const;
    void Reload();
    int GoToPlace(const QString& keywords);

    // Loader.
    void RequestVisibleTiles();
    void CollectVisibleTiles(QList<core::Point>& list) const;
    void run() override;
    core::TileStatistics Statistics();
    // Drops the queued requests and waits for the runs to end.
    void StopLoading();
    void AbortLoading();
    void UpdateScaleValues();

    // The highest zoom the map type's projection supports, and the highest
    // the view may use: maxZoom, never above the former.
    int MaxZoomOfType() const { return typeMaxZoom_; }
    int MaxZoom() const { return std::clamp(maxZoom, 0, typeMaxZoom_); }
    // Sets maxZoom, kept within what the map type supports.
    void SetMaxZoom(int zoom);

    // Requests queued and not yet fetching; never negative.
    int Pending() const { return pending_; }
    // The tile positions of the current view, as last requested.
    QList<core::Point> VisibleTiles() const;
    // View pixels that 100 m, 1 km, 10 km, 100 km, 1000 km and 5000 km span.
    std::array<int, 6> ScaleValues() const { return scaleValues_; }

    // The fields the map view reads and writes directly (GUI thread only).
    bool wheelZooming = false;
    TileTable tileTable;
    PointLatLng position{0, 0};
    core::Point viewOffset{0, 0};
    core::Point centreTile;
    PixelRect paintTileRect;
    core::Point pressPoint;
    bool dragEnabled = true;
    core::Point movePoint;
    PointLatLng lastInBoundsPosition{-1, -1};
    core::Point wheelZoomPoint;
    int wheelZoomMode = 0;
    core::IntSize tileSpan;
    core::Point paintTile;
    PixelRect viewRegion;
    int zoom = 0;
    std::unique_ptr<PureProjection> projection;
    bool dragging = false;
    // 0 until the first ChangeMapType: no map type.
    int mapType = 0;
    int maxZoom = 21;
    bool started = false;

signals:
    void OnCurrentPositionChanged(internals::PointLatLng point);
    void OnTileLoadComplete();
    void OnTilesStillToLoad(int number);
    void OnTileLoadStart();
    void OnMapDrag();
    void OnMapZoomChanged();
    void OnMapTypeChanged(MapType::Types type);
    void OnEmptyTileError(int zoom, core::Point pos);
    void OnNeedInvalidation();

private:
    // What became of a run's request; Failed: it waits for its next try
    // when the view still wants it.
    enum class Outcome { Stored, Present, Failed, Left };

    // A request taken by a run; holdsSlot once it may use the network.
    struct Job {
        TileRequest request;
        quint64 generation = 0;
        bool holdsSlot = false;
        // Handed back to wait for a network slot.
        bool parked = false;
    };

    // Empties the queues and tells the runs busy with dropped requests to
    // give up.
    void DropRequests();
    bool Dropped(quint64 generation) const { return generation_ != generation; }
    // Still asked for by the view; call with queueMutex_ held.
    bool Wanted(const Job& job) const;
    bool StillWanted(const Job& job);
    // Takes the job's request out of those in progress; call with
    // queueMutex_ held.
    void LeaveInProgress(const Job& job);
    bool TakeJob(Job& job);
    Outcome Work(Job& job);
    bool LoadFromCaches(const Job& job, const std::shared_ptr<MapTile>& tile);
    // Tries the layers still missing, each once; false when a try failed
    // and the tile is to wait before its next, or the view left it. Layers
    // given up are left out.
    bool LoadFromNetwork(Job& job);
    // Waits for a network slot by handing the request back, unless one is
    // free; false when the request is parked or no longer wanted.
    bool TakeSlotOrPark(Job& job);
    // Queues a request for the next free network slot, behind the others
    // of the view but before those outside it; call with queueMutex_ held.
    void WaitForSlot(const TileRequest& request);
    Outcome StoreIfWanted(const Job& job, std::shared_ptr<MapTile> tile);
    // Ends the job; true when it was the last of the view's work.
    bool EndJob(const Job& job, Outcome outcome);
    // Keeps a failed tile the view still shows for its next try; call with
    // queueMutex_ held.
    void WaitToRetry(const Job& job);
    // Core's thread: times the next try of the waiting tile due first.
    void ScheduleRetry();
    // Core's thread: queues the waiting tiles whose pause is over.
    void RetryDueTiles();
    // Core's thread: the tile shows in the view.
    bool TileInView(const core::Point& pos) const;
    // Queues a request unless the tile is on its way already; call with
    // queueMutex_ held.
    bool QueueRequest(const TileRequest& request);
    void UpdatePending();
    void FinishQueue();
    core::Point FetchPosition(const TileRequest& request) const;
    core::Point ViewCentrePixel() const;
    // After the offset moved: asks for tiles when the centre tile changed.
    void FollowOffset(bool movePosition);
    // Puts the position at the view centre when asked, then repaints.
    void FinishMove(bool movePosition);

    core::Point positionPixel_{0, 0};
    core::Point lastCentreTile_;
    core::Point dragStart_{0, 0};
    core::IntSize minTile_;
    core::IntSize maxTile_;
    int typeMaxZoom_ = 21;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    std::array<int, 6> scaleValues_{};

    QList<core::Point> visibleTiles_;
    mutable std::mutex visibleTilesMutex_;

    // Guard the queues, the requests in progress, the network slots,
    // pending_ and generation_. Fresh requests wait in requestQueue_ for
    // a look into the caches; those the caches lack wait in networkQueue_
    // for a slot; tiles whose try failed wait in waiting_ for their pause
    // to end.
    QList<TileRequest> requestQueue_;
    QList<TileRequest> networkQueue_;
    QList<TileRequest> inProgress_;
    QList<TileRequest> waiting_;
    std::mutex queueMutex_;
    int freeSlots_ = 5;
    quint64 nextTicket_ = 0;
    // Set by new requests, cleared by the run that finishes the queue.
    bool finishPending_ = false;
    // A ScheduleRetry is posted to the Core's thread and has not run yet.
    bool retryPosted_ = false;
    std::atomic<int> pending_{0};
    std::atomic<quint64> generation_{0};
    QTimer retryTimer_;

    std::atomic<int> runningCount_{0};
    QThreadPool pool_;
};

}  // namespace internals
