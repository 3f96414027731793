#pragma once
// The engine's mosaic: frames' pictures draped on flat ground and cut into
// the 256-pixel tiles of the web map, numbered by the same projection the map
// view draws its base map with, so both line up by construction. Tiles are
// painted at the finest zoom level and reduced into every coarser level down
// to the coarsest one kept.
//
// Tiles are replaced, never changed in place: a tile handed to the map view
// keeps its pixels while the worker paints the next frame.

#include "framework/core/TileManager.h"
#include "framework/image/GImage.h"
#include "map/internals/PureProjection.h"

#include <QImage>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace orvanesdk {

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

// Where an image lies in the world image of the web map: its zoom level and
// the world pixel of its top-left corner. Kept beside exported ortho images
// as a world file in the map's Mercator metres.
struct WorldPlacement {
    int zoom = 0;
    long long left = 0;
    long long top = 0;

    std::string worldFileText() const;
    // False for text that is not six numbers of a north-up image whose pixel
    // size is one of the map's zoom levels.
    static bool fromWorldFileText(const std::string& text, WorldPlacement& out);
};

class Mosaic : public Tarnel::TileManager {
public:
    // coordinate: "GCJ" numbers tiles in the China-offset projection, any
    // other text in plain Web Mercator.
    Mosaic(const std::string& coordinate, int minZoom, int maxZoom);
    ~Mosaic() override;

    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override;
    int maxZoomLevel() override { return maxZoom_; }
    // The ortho image at the finest level that fits 8192 pixels a side;
    // ".png" or ".tif" (with its world file ".tfw" beside it).
    bool save(const std::string& fileName) override;

    // Paints the frame's picture where it meets the ground. False when the
    // frame cannot be draped (no ground, a footprint that is not finite).
    bool drape(const FramePlacement& frame, const LocalFrame& local);
    // Cuts a placed image into tiles; the finest level becomes its own.
    void place(const QImage& image, const WorldPlacement& where);

    bool empty();

private:
    using Key = std::tuple<int, int, int>;  // zoom, x, y

    Tarnel::GImage copyOf(const Key& key);
    void put(const Key& key, const Tarnel::GImage& image);
    void reduceInto(std::set<Key> changed, int fromZoom);

    std::unique_ptr<internals::PureProjection> projection_;
    const int minZoom_;
    std::atomic<int> maxZoom_;
    std::mutex lock_;
    std::map<Key, SPtr<EngineTile>> tiles_;
};

}  // namespace orvanesdk
