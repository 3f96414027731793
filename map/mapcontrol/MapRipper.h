#pragma once

#include "map/core/Point.h"
#include "map/internals/RectLatLng.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>

class MapRipForm;

namespace internals {
class Core;
}

namespace mapcontrol {

// Downloads every base-map tile of an area into the tile caches, zoom level
// by zoom level from the core's zoom up to its maximum, every layer of the
// core's map type, and shows its progress in a MapRipForm. Made with new and
// left alone: it deletes its form and itself when it has ended (after the
// last level, on Cancel, or at once for an empty area).
//
// A tile that cannot be had is tried again every 100 ms, at most
// maxRetries times, and then skipped and counted, so a ripper without a
// network still comes to its end.
class MapRipper : public QThread {
    Q_OBJECT
public:
    static constexpr int maxRetries = 20;
    static constexpr int retryPauseMs = 100;

    MapRipper(internals::Core* core, const internals::RectLatLng& area);
    ~MapRipper() override;

    // Tiles given up after the retries, over all levels so far.
    int SkippedTiles() const { return skipped_; }

public slots:
    // Stops after the layer being fetched; the ripper then ends as after its
    // last level.
    void Cancel();

signals:
    // Share of the current level's tiles done, 0 to 100.
    void percentageChanged(int percentage);
    // Tiles of the current level, and the 1-based number of the tile being
    // fetched.
    void numberOfTilesChanged(int total, int actual);
    // The layer being fetched (its map type name) and the zoom.
    void providerChanged(const QString& provider, int zoom);
    // A tile was given up; count is the running total.
    void tileSkipped(int count);

protected:
    void run() override;

private slots:
    void finish();

private:
    QList<core::Point> tiles;
    int zoom = 0;
    int mapType = 0;
    int pauseMs = 1;
    internals::RectLatLng area;
    std::atomic<bool> cancelled{false};
    MapRipForm* form = nullptr;
    int maxZoom = 0;
    // The map view may be closed while the ripper runs.
    QPointer<internals::Core> core;
    std::atomic<int> skipped_{0};
};

}  // namespace mapcontrol
