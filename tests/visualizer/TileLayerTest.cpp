// The engine-tile layer of the 2D tab: which zoom level and which tiles it
// asks the engine for, how their pixels are drawn over the base map, the
// layer switch, and the changes an engine paints into the tiles it has,
// seen on the screen. Runs on a real X display (label gl).

#include "tests/visualizer/Map2DFixture.h"
#include "visualizer/map2d/TileLayerItem.h"

#include <QPainter>

#include <map>
#include <mutex>
#include <set>
#include <tuple>

using namespace orvane::test;

namespace {

class PictureTile : public Tarnel::Tile {
public:
    explicit PictureTile(Tarnel::GImage image) : image_(std::move(image)) {}
    Tarnel::GImage image() override { return image_; }

private:
    Tarnel::GImage image_;
};

// A mosaic that records what it is asked and gives every tile the same
// picture (or none).
class FakeTileManager : public Tarnel::TileManager {
public:
    using Key = std::tuple<int, int, int>;

    explicit FakeTileManager(int maxZoom = -1) : maxZoom_(maxZoom) {}

    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.insert({x, y, zoom});
        return picture_.empty() ? nullptr : std::make_shared<PictureTile>(picture_);
    }
    int maxZoomLevel() override { return maxZoom_; }

    void setPicture(const Tarnel::GImage& picture) { picture_ = picture; }
    std::set<Key> asked()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }
    std::set<int> zooms()
    {
        std::set<int> zooms;
        for (const Key& key : asked())
            zooms.insert(std::get<2>(key));
        return zooms;
    }
    void forget()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.clear();
    }

private:
    const int maxZoom_;
    std::mutex mutex_;
    std::set<Key> asked_;
    Tarnel::GImage picture_;
};

// 256 x 256 pixels: the left half transparent (alpha 0, green), the right
// half red with alpha 1.
Tarnel::GImage halfTransparentTile()
{
    std::vector<unsigned char> bytes(256 * 256 * 4, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &bytes[(y * 256 + x) * 4];
            if (x < 128) {
                p[1] = 255;
            } else {
                p[2] = 255;
                p[3] = 1;
            }
        }
    return Tarnel::GImage(256, 256, 24, bytes.data());
}

// A mosaic that blends each new frame into the tiles it already has, as a
// mosaicking engine does: a tile keeps its buffer, and its picture shares
// that buffer.
class BlendingMosaic : public Tarnel::TileManager {
public:
    class BufferTile : public Tarnel::Tile {
    public:
        BufferTile() : pixels(256, 256, 24) {}
        Tarnel::GImage image() override { return pixels; }
        Tarnel::GImage pixels;
    };

    SPtr<Tarnel::Tile> tile(int x, int y, int zoom) override
    {
        const auto found = tiles_.find({x, y, zoom});
        return found == tiles_.end() ? nullptr : found->second;
    }

    // Paints the colour over the whole tile, into its own buffer once it
    // has one.
    void paint(int x, int y, int zoom, QRgb colour)
    {
        SPtr<BufferTile>& tile = tiles_[{x, y, zoom}];
        if (!tile)
            tile = std::make_shared<BufferTile>();
        for (int i = 0; i < 256 * 256; ++i) {
            unsigned char* p = tile->pixels.data + 4 * i;
            p[0] = qBlue(colour);
            p[1] = qGreen(colour);
            p[2] = qRed(colour);
            p[3] = 255;
        }
    }

private:
    std::map<std::tuple<int, int, int>, SPtr<BufferTile>> tiles_;
};

class TileLayer : public Map2DFixture {
protected:
    TileLayerItem* layer() const { return view->tileLayer(); }

    // Paints the view and returns the tiles the layer asked for.
    std::set<FakeTileManager::Key> paintWith(const SPtr<FakeTileManager>& source)
    {
        layer()->setTileSource(source);
        source->forget();
        render();
        return source->asked();
    }
};

TEST_F(TileLayer, AsksAtTheMapLevelRoundedUpCappedByTheMosaic)
{
    start();
    map()->SetZoom(18.2);
    ASSERT_DOUBLE_EQ(map()->ZoomReal(), 18.2);
    const struct {
        int mosaicMax;
        int expected;
    } cases[] = {{-1, 19}, {0, 19}, {17, 17}, {19, 19}, {25, 19}};
    for (const auto& c : cases) {
        auto source = std::make_shared<FakeTileManager>(c.mosaicMax);
        paintWith(source);
        EXPECT_EQ(source->zooms(), std::set<int>{c.expected}) << "mosaic max " << c.mosaicMax;
    }
}

TEST_F(TileLayer, DigitalZoomDrawsTheCoreLevelLarger)
{
    start();
    const int top = core()->maxZoom;
    map()->SetZoom(top + 2.0);
    ASSERT_EQ(map()->ZoomReal(), top);
    auto source = std::make_shared<FakeTileManager>();
    paintWith(source);
    EXPECT_EQ(source->zooms(), std::set<int>{top});
    const core::Point centre = core()->centreTile;
    EXPECT_GT(layer()->tileTarget(centre.X, centre.Y, top).width(), 256);
}

TEST_F(TileLayer, AsksForEveryTileUnderTheMapAndNoOther)
{
    start(700, 500);
    map()->SetZoom(15);
    auto source = std::make_shared<FakeTileManager>();
    const auto asked = paintWith(source);

    // With no digital zoom, item pixels are view pixels: world pixel = item
    // pixel - view offset. The map item reaches one pixel past its map
    // rectangle on every side.
    const QRectF area = map()->boundingRect();
    const int worldLeft = 0 - core()->viewOffset.X;
    const int worldTop = 0 - core()->viewOffset.Y;
    const int worldRight = static_cast<int>(area.width()) - core()->viewOffset.X;
    const int worldBottom = static_cast<int>(area.height()) - core()->viewOffset.Y;
    std::set<FakeTileManager::Key> expected;
    for (int x = worldLeft / 256; x <= worldRight / 256; ++x)
        for (int y = worldTop / 256; y <= worldBottom / 256; ++y)
            expected.insert({x, y, 15});
    EXPECT_EQ(asked, expected);
}

TEST_F(TileLayer, DrawsOpaquePixelsAndLeavesTransparentOnesToTheBaseMap)
{
    start();
    map()->SetZoom(16);
    const QImage before = render();
    auto source = std::make_shared<FakeTileManager>();
    source->setPicture(halfTransparentTile());
    paintWith(source);
    const QImage after = render();

    const core::Point centre = core()->centreTile;
    const QRect target = layer()->tileTarget(centre.X, centre.Y, 16);
    ASSERT_EQ(target.size(), QSize(256, 256));
    const QPoint opaque = pixelOf(target.topLeft() + QPoint(200, 100));
    const QPoint transparent = pixelOf(target.topLeft() + QPoint(50, 100));
    EXPECT_EQ(after.pixel(opaque), 0xFFFF0000u);
    EXPECT_EQ(after.pixel(transparent), before.pixel(transparent));
}

TEST_F(TileLayer, TerrainSwitchOffDrawsAndAsksNothing)
{
    start();
    map()->SetZoom(16);
    auto source = std::make_shared<FakeTileManager>();
    source->setPicture(halfTransparentTile());
    const QImage before = render();
    Tarnel::Config::Instance().GetInt("MainWindow.Terrain", 1) = 0;
    EXPECT_TRUE(paintWith(source).empty());
    EXPECT_EQ(render(), before);
    Tarnel::Config::Instance().GetInt("MainWindow.Terrain", 1) = 2;
    EXPECT_FALSE(paintWith(source).empty());
    EXPECT_NE(render(), before);
}

TEST_F(TileLayer, GreyTilesAreDrawnAndUnreadableOnesSkipped)
{
    start();
    map()->SetZoom(16);
    const QImage before = render();
    const core::Point centre = core()->centreTile;
    const QPoint inside = pixelOf(layer()->tileTarget(centre.X, centre.Y, 16).center());

    auto source = std::make_shared<FakeTileManager>();
    std::vector<unsigned char> grey(256 * 256, 90);
    source->setPicture(Tarnel::GImage(256, 256, 0, grey.data()));
    paintWith(source);
    EXPECT_EQ(render().pixel(inside), 0xFF5A5A5Au);

    std::vector<unsigned short> wide(256 * 256, 60000);
    source->setPicture(Tarnel::GImage(256, 256, 2, wide.data()));
    paintWith(source);
    EXPECT_EQ(render().pixel(inside), before.pixel(inside));
}

TEST_F(TileLayer, WithoutSourceNothingIsAsked)
{
    start();
    EXPECT_EQ(layer()->tileSource(), nullptr);
    const QImage before = render();
    view->setTileSource(std::make_shared<FakeTileManager>());
    view->clear();
    EXPECT_EQ(layer()->tileSource(), nullptr);
    EXPECT_EQ(render(), before);
}

TEST_F(TileLayer, TilesTheEngineBlendsIntoShowTheirChangesOnScreen)
{
    start();
    map()->SetZoom(16);
    ASSERT_TRUE(waitForBaseMap(*view));
    const core::Point centre = core()->centreTile;
    const auto shown = [&](int dx) {
        const QRect target = layer()->tileTarget(centre.X + dx, centre.Y, 16);
        return onScreen(view->mapView()->viewport()).pixel(pixelOf(target.center()));
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    // The blank base map, before any engine tile.
    const QRgb baseMap = shown(-1);
    ASSERT_EQ(shown(0), baseMap);
    ASSERT_NE(baseMap, red);

    auto mosaic = std::make_shared<BlendingMosaic>();
    mosaic->paint(centre.X, centre.Y, 16, red);
    view->setTileSource(mosaic);
    ASSERT_TRUE(waitUntil([&] { return shown(0) == red; })) << "the first hand-over";

    // The next frame is blended into the same tile and reaches a new one
    // beside it; the same mosaic is handed over again.
    mosaic->paint(centre.X, centre.Y, 16, blue);
    mosaic->paint(centre.X + 1, centre.Y, 16, green);
    view->setTileSource(mosaic);
    EXPECT_TRUE(waitUntil([&] { return shown(0) == blue && shown(1) == green; }))
        << "shown: " << std::hex << shown(0) << ", " << shown(1);
    EXPECT_EQ(shown(-1), baseMap) << "a tile the mosaic does not have";
}

TEST(TileLayerZoom, RoundsUpAndCaps)
{
    const struct {
        double zoomReal;
        int mosaicMax;
        int expected;
    } cases[] = {{18.2, -1, 19}, {18.0, -1, 18}, {18.2, 17, 17}, {18.2, 0, 19}, {3.5, 19, 4}, {21, 21, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(TileLayerItem::tileZoom(c.zoomReal, c.mosaicMax), c.expected)
            << c.zoomReal << " capped by " << c.mosaicMax;
}

}  // namespace
