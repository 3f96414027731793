// The loader side of Core: queueing the tiles of the view and the runs on
// the pool that fetch them.

#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/projections/MercatorProjection.h"


#include <QSet>

#include <algorithm>
#include <chrono>

namespace internals {

namespace {

constexpr int kMaxPoolThreads = 10;

// Tells the request of one queuing from the others.
auto hasTicket(quint64 ticket)
{
    return [ticket](const TileRequest& r) { return r.ticket == ticket; };
}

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
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &Core::RetryDueTiles);
}

Core::~Core()
{
    DropRequests();
    pool_.waitForDone();
    // The pool's join is Qt's own; taking the lock the runs took orders
    // their last writes before the members go.
    std::lock_guard queueLock(queueMutex_);
    tileTable.ClearAll();
}

void Core::DropRequests()
{
    std::unique_lock lock(queueMutex_);
    requestQueue_.clear();
    networkQueue_.clear();
    inProgress_.clear();
    waiting_.clear();
    finishPending_ = false;
    pending_ = 0;
    ++generation_;
}

bool Core::Wanted(const Job& job) const
{
    return !Dropped(job.generation)
           && std::any_of(inProgress_.begin(), inProgress_.end(), hasTicket(job.request.ticket));
}

void Core::LeaveInProgress(const Job& job)
{
    inProgress_.erase(std::remove_if(inProgress_.begin(), inProgress_.end(), hasTicket(job.request.ticket)),
                      inProgress_.end());
}

bool Core::StillWanted(const Job& job)
{
    std::unique_lock lock(queueMutex_);
    return Wanted(job);
}

void Core::UpdatePending()
{
    pending_ = requestQueue_.size() + networkQueue_.size();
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

// Requests for places the view has left are dropped before the new ones are
// queued, so the view's own tiles never wait behind them. Tiles waiting
// after a failed try are asked for at once, their pauses started over.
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
        const QSet<core::Point> shown(visible.begin(), visible.end());
        const auto left = [&](const TileRequest& r) { return r.zoom != zoom || !shown.contains(r.pos); };
        std::unique_lock lock(queueMutex_);
        for (QList<TileRequest>* list : {&requestQueue_, &networkQueue_, &inProgress_})
            list->erase(std::remove_if(list->begin(), list->end(), left), list->end());
        waiting_.clear();
        for (const core::Point& pos : qAsConst(visible)) {
            TileRequest request;
            request.pos = pos;
            request.zoom = zoom;
            request.type = mapType;
            request.maxRow = maxTile_.Height;
            request.ticket = ++nextTicket_;
            request.inView = TileInView(pos);
            QueueRequest(request);
        }
        UpdatePending();
    }
    UpdateScaleValues();
}

bool Core::QueueRequest(const TileRequest& request)
{
    // A tile on its way is not asked for a second time.
    if (requestQueue_.contains(request) || networkQueue_.contains(request) || inProgress_.contains(request))
        return false;
    requestQueue_.append(request);
    finishPending_ = true;
    pool_.start(this);
    return true;
}

bool Core::TileInView(const core::Point& pos) const
{
    const core::IntSize tile = projection->TilePixelSize();
    const qint64 left = qint64(pos.X) * tile.Width + viewOffset.X;
    const qint64 top = qint64(pos.Y) * tile.Height + viewOffset.Y;
    return left < viewWidth_ && left + tile.Width > 0 && top < viewHeight_ && top + tile.Height > 0;
}

void Core::WaitToRetry(const Job& job)
{
    if (!Wanted(job))
        return;
    TileRequest request = job.request;
    ++request.failures;
    request.due = std::chrono::steady_clock::now() + core::TileService::RetryBackoff.pause(request.failures);
    waiting_.append(request);
    if (!retryPosted_) {
        retryPosted_ = true;
        QMetaObject::invokeMethod(this, [this] { ScheduleRetry(); }, Qt::QueuedConnection);
    }
}

void Core::ScheduleRetry()
{
    std::chrono::steady_clock::time_point first;
    {
        std::unique_lock lock(queueMutex_);
        retryPosted_ = false;
        if (waiting_.isEmpty())
            return;
        first = std::min_element(waiting_.begin(), waiting_.end(), [](const TileRequest& a, const TileRequest& b) {
                    return a.due < b.due;
                })->due;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
    const int ms = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    if (!retryTimer_.isActive() || retryTimer_.remainingTime() > ms)
        retryTimer_.start(ms);
}

// Every tile back from its pause starts a run, as a queued request does.
void Core::RetryDueTiles()
{
    {
        std::unique_lock lock(queueMutex_);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            it->inView = TileInView(it->pos);
            WaitForSlot(*it);
            it = waiting_.erase(it);
            finishPending_ = true;
            pool_.start(this);
        }
        UpdatePending();
    }
    ScheduleRetry();
}

void Core::WaitForSlot(const TileRequest& request)
{
    auto at = networkQueue_.end();
    if (request.inView)
        at = std::find_if(networkQueue_.begin(), networkQueue_.end(), [](const TileRequest& r) { return !r.inView; });
    networkQueue_.insert(at, request);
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

// A run works as long as there is work it may take: fresh requests first,
// then requests waiting for the network while a slot is free. Every queued
// request starts a run, so none is left behind; a run that finds nothing
// to do ends at once.
void Core::run()
{
    ++runningCount_;
    Job job;
    while (TakeJob(job)) {
        const Outcome outcome = Work(job);
        if (outcome == Outcome::Stored)
            emit OnNeedInvalidation();
        const bool last = EndJob(job, outcome);
        if (last)
            FinishQueue();
        emit OnTilesStillToLoad(std::max(0, pending_.load()));
    }
    --runningCount_;
}

bool Core::TakeJob(Job& job)
{
    std::unique_lock lock(queueMutex_);
    job = Job();
    if (!requestQueue_.isEmpty()) {
        job.request = requestQueue_.takeFirst();
    } else if (!networkQueue_.isEmpty() && freeSlots_ > 0) {
        job.request = networkQueue_.takeFirst();
        job.holdsSlot = true;
        --freeSlots_;
    } else {
        return false;
    }
    job.generation = generation_;
    inProgress_.append(job.request);
    UpdatePending();
    return true;
}

bool Core::TakeSlotOrPark(Job& job)
{
    std::unique_lock lock(queueMutex_);
    if (!Wanted(job))
        return false;
    if (freeSlots_ > 0) {
        --freeSlots_;
        job.holdsSlot = true;
        return true;
    }
    // A run that frees a slot takes it up.
    LeaveInProgress(job);
    WaitForSlot(job.request);
    job.parked = true;
    UpdatePending();
    return false;
}

// A fresh request looks into the caches before it waits for a slot; one
// back from a pause after a failed try does so once it holds its slot, as
// the tile may have come into them meanwhile (a tile database unlocked).
Core::Outcome Core::Work(Job& job)
{
    const std::shared_ptr<const MapTile> present = tileTable.FindTile(job.request.pos);
    if (present && present->zoom == job.request.zoom && present->LayerCount() > 0)
        return Outcome::Present;
    const bool retried = job.request.failures > 0;
    if ((!job.holdsSlot || retried) && job.request.layers.isEmpty()) {
        auto tile = std::make_shared<MapTile>(job.request.zoom, job.request.pos);
        if (LoadFromCaches(job, tile))
            return StoreIfWanted(job, std::move(tile));
    }
    if (core::TileService::Global()->accessMode == core::TileAccess::DatabaseOnly)
        return Outcome::Failed;
    if (!job.holdsSlot && !TakeSlotOrPark(job))
        return Outcome::Left;
    if (!LoadFromNetwork(job))
        return Outcome::Failed;
    auto tile = std::make_shared<MapTile>(job.request.zoom, job.request.pos);
    for (const QByteArray& layer : qAsConst(job.request.layers))
        tile->AddLayer(layer);
    return StoreIfWanted(job, std::move(tile));
}

core::Point Core::FetchPosition(const TileRequest& request) const
{
    return request.type == core::MapType::PergoTurkeyMap ? core::Point(request.pos.X, request.maxRow - request.pos.Y)
                                                          : request.pos;
}

// True when every layer came from the memory cache or the tile database.
bool Core::LoadFromCaches(const Job& job, const std::shared_ptr<MapTile>& tile)
{
    core::TileService* service = core::TileService::Global();
    const core::Point fetchPos = FetchPosition(job.request);
    for (const core::MapType::Types layer : service->LayerTypes(static_cast<core::MapType::Types>(job.request.type))) {
        const QByteArray bytes = service->FetchCachedTile(layer, fetchPos, job.request.zoom);
        if (bytes.isEmpty())
            return false;
        tile->AddLayer(bytes);
    }
    return true;
}

// A layer gets `retries` tries (one at least), the tile's pause between
// them; then it is left out, unless no layer came at all: such a tile
// starts over after its next pause. The caches were asked before: layers
// found there are in memory now.
bool Core::LoadFromNetwork(Job& job)
{
    core::TileService* service = core::TileService::Global();
    const auto dropped = [this, &job] { return !StillWanted(job); };
    TileRequest& request = job.request;
    const core::Point fetchPos = FetchPosition(request);
    const int tries = std::max(1, service->retries.load());
    const QVector<core::MapType::Types> layers = service->LayerTypes(static_cast<core::MapType::Types>(request.type));
    while (request.layer < layers.size()) {
        if (!StillWanted(job))
            return false;
        const QByteArray bytes = service->FetchMissingTile(layers.at(request.layer), fetchPos, request.zoom, dropped);
        if (bytes.isEmpty() && ++request.layerTries < tries)
            return false;
        if (!bytes.isEmpty())
            request.layers.append(bytes);
        ++request.layer;
        request.layerTries = 0;
    }
    if (request.layers.isEmpty()) {
        request.layer = 0;
        return false;
    }
    return true;
}

// Stored under the queue's lock, so a view that moves meanwhile never gets
// a tile it has left.
Core::Outcome Core::StoreIfWanted(const Job& job, std::shared_ptr<MapTile> tile)
{
    std::unique_lock lock(queueMutex_);
    return Wanted(job) && tileTable.StoreTile(job.request.pos, std::move(tile)) ? Outcome::Stored : Outcome::Left;
}

bool Core::EndJob(const Job& job, Outcome outcome)
{
    std::unique_lock lock(queueMutex_);
    if (!job.parked) {
        if (outcome == Outcome::Failed)
            WaitToRetry(job);
        LeaveInProgress(job);
    }
    if (job.holdsSlot)
        ++freeSlots_;
    UpdatePending();
    if (!finishPending_ || !requestQueue_.isEmpty() || !networkQueue_.isEmpty() || !inProgress_.isEmpty())
        return false;
    finishPending_ = false;
    return true;
}

// The view's last request is done: trim the memory cache, forget the tiles
// the view no longer shows and tell the view.
void Core::FinishQueue()
{
    core::TileService::Global()->TrimCache();
    tileTable.DropTilesNotIn(VisibleTiles());
    emit OnTileLoadComplete();
    emit OnNeedInvalidation();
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
