#pragma once
// The engine's mosaic: frames' pictures draped on flat ground and cut into
// the 256-pixel tiles of the web map, in the projection the map view draws
// its base map in (plain Web Mercator, or the China-offset one). Tiles are
// painted at the finest zoom level a frame's footprint allows and reduced
// into every coarser level down to the coarsest one kept. They are kept in
// memory up to the cache budget and on disk beyond it (TileStore).
//
// Tiles are replaced, never changed in place: a tile handed to the map view
// keeps its pixels while the worker paints the next frame.

#include "framework/core/TileManager.h"
#include "framework/image/GImage.h"
#include "framework/util/BoundedRead.h"
#include "sdk/TileGrid.h"
#include "sdk/TileStore.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace orvanesdk {

class EngineLog;
struct FramePlacement;
class LocalFrame;

class EngineTile : public Tarnel::Tile {
public:
    explicit EngineTile(const Tarnel::GImage& image) : image_(image) {}
    ~EngineTile() override;

    Tarnel::GImage image() override { return image_; }

private:
    const Tarnel::GImage image_;
};

// Where an image lies in the world image of plain Web Mercator: its zoom
// level and the world pixel of its top-left corner. Kept beside exported
// ortho images as a world file in Web Mercator metres.
struct WorldPlacement {
    // Six numbers, one a line.
    static const Tarnel::ReadLimit FileLimit;

    int zoom = 0;
    long long left = 0;
    long long top = 0;

    std::string worldFileText() const;
    // False for text that is not six numbers of a north-up image whose pixel
    // size is one of the map's zoom levels.
    static bool fromWorldFileText(const std::string& text, WorldPlacement& out);
};

// Where the mosaic keeps what does not fit in memory.
struct TileStorage {
    std::string cacheFolder;  // empty: the system's temporary folder
    std::size_t budgetBytes = 0;
    std::shared_ptr<EngineLog> log;  // may be empty
};

// What became of a frame given to drape.
struct DrapeResult {
    enum Outcome { Draped, NoGround, TooWide };
    Outcome outcome = NoGround;
    // Draped: the zoom level painted. TooWide: the coarsest level tried.
    int zoom = 0;
    // TooWide: how far from the point below the camera its footprint reaches.
    double reachMetres = 0;
};

class Mosaic : public Tarnel::TileManager {
public:
    // The most tiles one frame is painted into at its level; a wider
    // footprint is painted at a coarser level.
    static constexpr long long kMaxDrapeTiles = 400;

    // coordinate: "GCJ" numbers tiles in the China-offset projection, any
    // other text in plain Web Mercator.
    Mosaic(const std::string& coordinate, int minZoom, int maxZoom, const TileStorage& storage);
    ~Mosaic() override;

    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override;
    int maxZoomLevel() override { return maxZoom_; }
    // The ortho image in plain Web Mercator, whatever the tiles' projection,
    // at the finest level that holds every frame and fits 8192 pixels a
    // side; ".png" or ".tif" (with its world file ".tfw" beside it).
    bool save(const std::string& fileName) override;

    // Paints the frame's picture where it meets the ground: at the finest
    // level up to the mosaic's finest at which its footprint takes at most
    // kMaxDrapeTiles tiles.
    DrapeResult drape(const FramePlacement& frame, const LocalFrame& local);
    // Cuts an image placed in plain Web Mercator into the mosaic's tiles; its
    // level becomes the mosaic's finest. `stopped`, when given, is asked
    // between tiles; false when it answered true.
    bool place(const QImage& image, const WorldPlacement& where, const std::function<bool()>& stopped = nullptr);

    bool empty() { return tiles_.empty(); }

private:
    using Key = TileStore::Key;

    Tarnel::GImage copyOf(const Key& key);
    void reduceInto(std::set<Key> changed, int fromZoom);
    // The finest level whose extent fits the export size limit, with that
    // extent in tiles; false without tiles.
    bool exportLevel(int& zoom, long long& x0, long long& y0, long long& x1, long long& y1);

    const TileGrid grid_;
    TileStore tiles_;
    const int minZoom_;
    std::atomic<int> maxZoom_;
    // The finest level at which every frame so far was painted.
    std::atomic<int> commonZoom_;
};

}  // namespace orvanesdk
