#include "map/mapcontrol/MapRipper.h"

#include "map/core/TileService.h"
#include "map/internals/Core.h"
#include "map/mapcontrol/MapRipForm.h"

#include <QMetaEnum>

namespace mapcontrol {

MapRipper::MapRipper(internals::Core* core, const internals::RectLatLng& area) : core(core)
{
    if (area.empty) {
        // Nothing to rip: nothing is shown and nothing keeps running.
        deleteLater();
        return;
    }
    mapType = core->mapType;
    form = new MapRipForm;
    this->area = area;
    zoom = core->zoom;
    maxZoom = core->maxZoom;
    tiles = core->projection->TilesInArea(area, zoom, 0);

    // Connected before the thread can emit anything, and the thread starts
    // from the event loop, so whoever made the ripper can follow it too.
    connect(this, &MapRipper::percentageChanged, form, &MapRipForm::SetPercentage);
    connect(this, &MapRipper::numberOfTilesChanged, form, &MapRipForm::SetNumberOfTiles);
    connect(this, &MapRipper::providerChanged, form, &MapRipForm::SetProvider);
    // However its window is closed, the ripper stops.
    connect(form, &MapRipForm::closed, this, &MapRipper::Cancel);
    connect(this, &QThread::finished, this, &MapRipper::finish);
    form->show();
    form->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    emit numberOfTilesChanged(0, 0);
    QMetaObject::invokeMethod(this, [this] { start(QThread::InheritPriority); }, Qt::QueuedConnection);
}

MapRipper::~MapRipper()
{
    // Only finish() deletes the ripper, after its thread has ended.
    delete form;
}

void MapRipper::Cancel() { cancelled = true; }

void MapRipper::run()
{
    core::TileService* service = core::TileService::Global();
    const auto layers = service->LayerTypes(core::MapType::Types(mapType));
    const QMetaEnum types = QMetaEnum::fromType<core::MapType::Types>();
    const int total = tiles.size();
    const auto abandoned = [this] { return cancelled.load(); };

    int i = 0;
    int retries = 0;
    while (i < total) {
        emit numberOfTilesChanged(total, i + 1);
        if (cancelled)
            return;
        bool fetched = false;
        for (const core::MapType::Types layer : layers) {
            emit providerChanged(QString::fromLatin1(types.valueToKey(layer)), zoom);
            // The last layer decides, as the tile is complete only with it.
            fetched = !service->FetchTile(layer, tiles[i], zoom, abandoned).isEmpty();
        }
        if (fetched) {
            retries = 0;
            ++i;
            emit percentageChanged(i * 100 / total);
            msleep(pauseMs);
        } else if (retries < maxRetries) {
            ++retries;
            msleep(retryPauseMs);
        } else {
            retries = 0;
            ++i;
            emit tileSkipped(++skipped_);
            emit percentageChanged(i * 100 / total);
        }
    }
}

void MapRipper::finish()
{
    if (!cancelled && core && zoom < maxZoom) {
        ++zoom;
        tiles = core->projection->TilesInArea(area, zoom, 0);
        start(QThread::InheritPriority);
        return;
    }
    form->close();
    delete form;
    form = nullptr;
    deleteLater();
}

}  // namespace mapcontrol
