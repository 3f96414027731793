// The loader side of Core: queueing the tiles of the view and the runs on
// the pool that fetch them.

#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/projections/MercatorProjection.h"


#include <algorithm>
#include <chrono>

namespace internals {

namespace {

constexpr int kMaxPoolThreads = 10;
constexpr int kRetryPauseMs = 500;

}  // namespace

Core::Core()
{
    qRegisterMetaType<core::MapType::Types>("MapType::Types");
    qRegisterMetaType<core::Point>("core::Point");
    qRegisterMetaType<internals::PointLatLng>("internals::PointLatLng");
    setAutoDelete(false);
    pool_.setMaxThreadCount(kMaxPoolThreads);
    projection = std::make_unique<projections::MercatorProjection>();
    paintTileRect = PixelRect(0, 0, projection->TilePixelSize().Width, projection->TilePixelSize().Height);
    core::TileService::Global();
}

Core::~Core()
{
    DropRequests();
    pool_.waitForDone();
    // The pool's join is Qt's own; taking the locks the runs took orders
    // their last writes before the members go.
    std::lock_guard queueLock(queueMutex_);
    std::lock_guard slotLock(slotsMutex_);
    tileTable.ClearAll();
}

void Core::DropRequests()
{
    std::unique_lock lock(queueMutex_);
    requestQueue_.clear();
    inProgress_.clear();
    pending_ = 0;
    ++generation_;
    droppedCondition_.notify_all();
}

void Core::PauseUnlessDropped(quint64 generation, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(queueMutex_);
    droppedCondition_.wait_until(lock, until, [&] { return Dropped(generation); });
}

void Core::CollectVisibleTiles(QList<core::Point>& list) const
{
    list.clear();
    for (int dx = -tileSpan.Width; dx <= tileSpan.Width; ++dx) {
        for (int dy = -tileSpan.Height; dy <= tileSpan.Height; ++dy) {
            const core::Point p(centreTile.X + dx, centreTile.Y + dy);
            if (p.X < minTile_.Width || p.Y < minTile_.Height || p.X > maxTile_.Width || p.Y > maxTile_.Height)
                continue;
            if (!list.contains(p))
                list.append(p);
        }
    }
}

QList<core::Point> Core::VisibleTiles() const
{
    std::unique_lock lock(visibleTilesMutex_);
    return visibleTiles_;
}

void Core::RequestVisibleTiles()
{
    QList<core::Point> visible;
    {
        std::unique_lock lock(visibleTilesMutex_);
        CollectVisibleTiles(visibleTiles_);
        visible = visibleTiles_;
    }
    emit OnTileLoadStart();
    {
        std::unique_lock lock(queueMutex_);
        for (const core::Point& pos : qAsConst(visible)) {
            const TileRequest request{pos, zoom, mapType, maxTile_.Height};
            // A tile being fetched is not asked for a second time.
            if (requestQueue_.contains(request) || inProgress_.contains(request))
                continue;
            ++pending_;
            requestQueue_.append(request);
            pool_.start(this);
        }
    }
    UpdateScaleValues();
}

void Core::UpdateScaleValues()
{
    const double metresPerPixel = projection->MetresPerPixel(zoom, position.Lat);
    const double distances[] = {100, 1000, 10000, 100000, 1000000, 5000000};
    for (size_t i = 0; i < scaleValues_.size(); ++i) {
        const double pixels = metresPerPixel > 0 ? distances[i] / metresPerPixel : 0;
        scaleValues_[i] = pixels < 2147483647.0 ? static_cast<int>(pixels) : 2147483647;
    }
}

// One run takes the oldest request. A run that waits longer than the fetch
// time-out for a permit puts its request back and starts a run for it
// again, so that every request is taken and the run that takes the last
// one finishes the queue.
void Core::run()
{
    ++runningCount_;
    TileRequest request;
    quint64 generation = 0;
    bool queueEmptied = false;
    {
        std::unique_lock lock(queueMutex_);
        if (requestQueue_.isEmpty()) {
            --runningCount_;
            return;
        }
        request = requestQueue_.takeFirst();
        inProgress_.append(request);
        generation = generation_;
        queueEmptied = requestQueue_.isEmpty();
    }

    core::TileService* service = core::TileService::Global();
    if (!AcquireSlot(std::chrono::milliseconds(service->timeout))) {
        std::unique_lock lock(queueMutex_);
        if (!Dropped(generation)) {
            inProgress_.removeOne(request);
            requestQueue_.prepend(request);
            pool_.start(this);
        }
        --runningCount_;
        return;
    }

    bool fetching = false;
    {
        std::unique_lock lock(queueMutex_);
        fetching = !Dropped(generation);
        if (fetching)
            --pending_;
    }
    if (fetching && LoadTile(request, generation))
        emit OnNeedInvalidation();
    {
        std::unique_lock lock(queueMutex_);
        if (!Dropped(generation))
            inProgress_.removeOne(request);
    }
    if (queueEmptied && !Dropped(generation))
        FinishQueue();
    emit OnTilesStillToLoad(std::max(0, pending_.load()));
    ReleaseSlot();
    --runningCount_;
}

// Fetches every layer of the tile unless the table has it already; true
// when a tile was built.
bool Core::LoadTile(const TileRequest& request, quint64 generation)
{
    const std::shared_ptr<const MapTile> present = tileTable.FindTile(request.pos);
    if (present && present->zoom == request.zoom && present->LayerCount() > 0)
        return false;

    core::TileService* service = core::TileService::Global();
    const auto dropped = [this, generation] { return Dropped(generation); };
    const core::Point fetchPos = request.type == core::MapType::PergoTurkeyMap
                                     ? core::Point(request.pos.X, request.maxRow - request.pos.Y)
                                     : request.pos;
    const int retries = service->retries;
    auto tile = std::make_shared<MapTile>(request.zoom, request.pos);
    for (const core::MapType::Types layer : service->LayerTypes(static_cast<core::MapType::Types>(request.type))) {
        for (int attempt = 0; attempt < std::max(1, retries); ++attempt) {
            if (dropped())
                return false;
            const QByteArray bytes = service->FetchTile(layer, fetchPos, request.zoom, dropped);
            if (!bytes.isEmpty()) {
                tile->AddLayer(bytes);
                break;
            }
            if (retries > 0)
                PauseUnlessDropped(generation, kRetryPauseMs);
        }
    }
    if (dropped())
        return false;
    tileTable.StoreTile(request.pos, std::move(tile));
    return true;
}

// The last queued request has been taken: trim the memory cache, forget the
// tiles the view no longer shows and tell the view.
void Core::FinishQueue()
{
    core::TileService::Global()->TrimCache();
    tileTable.DropTilesNotIn(VisibleTiles());
    emit OnTileLoadComplete();
    emit OnNeedInvalidation();
}

bool Core::AcquireSlot(std::chrono::milliseconds wait)
{
    std::unique_lock lock(slotsMutex_);
    if (!slotFreed_.wait_for(lock, wait, [this] { return freeSlots_ > 0; }))
        return false;
    --freeSlots_;
    return true;
}

void Core::ReleaseSlot()
{
    {
        std::lock_guard lock(slotsMutex_);
        ++freeSlots_;
    }
    slotFreed_.notify_one();
}

core::TileStatistics Core::Statistics()
{
    core::TileStatistics copy = core::TileService::Global()->CopyStatistics();
    copy.runningThreads = runningCount_;
    return copy;
}

void Core::StopLoading()
{
    if (!started)
        return;
    DropRequests();
    pool_.waitForDone();
}

void Core::AbortLoading()
{
    StopLoading();
}

}  // namespace internals
