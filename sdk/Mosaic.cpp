/*
 * Paints georeferenced pictures into a pyramid of 256-pixel map tiles and exports one level of it
 * as an image. Drone frames go through drape(), which casts the picture's corners onto flat
 * ground, chooses a level and fills tiles by looking their pixels up in the picture; place() fills
 * them from a picture already in Web Mercator. Both hand the tiles they changed to reduceInto(),
 * which rebuilds the coarser levels, and both update commonZoom_, from which save() starts its
 * choice of level. Tile pixels are blue, green, red, alpha, and alpha 0 marks an unpainted pixel.
 */
#include "sdk/Mosaic.h"

#include "framework/util/Paths.h"
#include "framework/util/ReplaceFile.h"
#include "framework/util/SidecarFiles.h"
#include "sdk/CoordinateSystemFile.h"
#include "sdk/EngineSettings.h"
#include "sdk/FramePlacement.h"
#include "sdk/PixelSampler.h"
#include "sdk/Warp.h"

#include <QBuffer>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>

namespace orvanesdk {
namespace {

constexpr int kTile = 256;
// 32 tiles a side; at four bytes a pixel a full square of this size takes 256 MiB.
constexpr long long kMaxOrthoSide = 8192;
// Tiles an export keeps at hand while it resamples; a band of them.
constexpr std::size_t kExportTilesAtHand = 256;

// Zeroed bytes give alpha 0, so the image starts out wholly unpainted. When the buffer could not
// be had, the result is empty, which save() tests for.
Tarnel::GImage blankImage(int cols, int rows)
{
    Tarnel::GImage image(cols, rows, 24);
    if (!image.empty())
        std::memset(image.data, 0, image.byteSize());
    return image;
}

Point3d toCamera(const Tarnel::SIM3& pose, const Point3d& world)
{
    // For a unit quaternion the conjugate is the inverse rotation. The steps of the pose are
    // undone in reverse: translation first, then rotation and scale.
    const Tarnel::SO3 inverse(-pose.rotation.x, -pose.rotation.y, -pose.rotation.z, pose.rotation.w);
    return inverse * (world - pose.translation) * (1 / pose.scale);
}

// Mean of the painted pixels among four, painted when any of them is.
void reducePixel(const unsigned char* const* four, unsigned char* out)
{
    int sum[3] = {0, 0, 0};
    int painted = 0;
    for (int k = 0; k < 4; ++k) {
        if (four[k][3] == 0)
            continue;
        ++painted;
        for (int c = 0; c < 3; ++c)
            sum[c] += four[k][c];
    }
    if (painted == 0)
        return;
    // Adding half the divisor rounds to nearest: values 10, 11 and 11 sum to 32, and (32 + 1) / 3
    // gives 11. Unpainted pixels are left out of the divisor, so the edges of the mosaic do not
    // darken.
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<unsigned char>((sum[c] + painted / 2) / painted);
    out[3] = 255;
}

// Reads one number and moves p past it, so that calls can follow one another through the text.
// from_chars expects a decimal point in every locale, which suits world files.
bool parseNumber(const char*& p, const char* end, double& value)
{
    while (p < end && std::strchr(" \t\r\n", *p))
        ++p;
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc())
        return false;
    p = result.ptr;
    return true;
}

// The box of world pixels that a rectangle of another grid's pixels covers,
// from its corners and edge midpoints: both grids are Mercator, at most
// shifted by a slowly varying offset, so its edges stay nearly straight.
template <typename Map>
void boundsOf(double left, double top, double right, double bottom, Map&& map, double& minX, double& minY,
              double& maxX, double& maxY)
{
    // The box starts inside out, so the first mapped point sets all four sides.
    minX = minY = 1e300;
    maxX = maxY = -1e300;
    for (double fx : {0.0, 0.5, 1.0}) {
        for (double fy : {0.0, 0.5, 1.0}) {
            const WorldPixel p = map(WorldPixel{left + (right - left) * fx, top + (bottom - top) * fy});
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
}

// Tiles fetched for an export, a band at a time.
class TilesAtHand {
public:
    TilesAtHand(TileStore& store, int zoom) : store_(store), zoom_(zoom) {}

    // The pixel of the tile grid at a world pixel position; null outside the
    // mosaic.
    const unsigned char* pixel(const WorldPixel& at)
    {
        // floor, not a plain cast: -0.3 has to become -1 and be refused, where a cast would give
        // column 0.
        const long long wx = (long long)std::floor(at.x), wy = (long long)std::floor(at.y);
        if (wx < 0 || wy < 0)
            return nullptr;
        const int tx = int(wx / kTile), ty = int(wy / kTile);
        // Neighbouring pixels mostly share a tile, so the map is searched only when the tile
        // changes.
        if (tx != lastX_ || ty != lastY_) {
            lastX_ = tx;
            lastY_ = ty;
            auto found = tiles_.find({tx, ty});
            if (found == tiles_.end()) {
                // Clearing leaves last_ dangling for a moment; it is set again below before
                // anything reads it. Otherwise std::map keeps its entries in place, so last_
                // outlives later insertions.
                if (tiles_.size() >= kExportTilesAtHand)
                    tiles_.clear();
                // Tiles the store does not have are remembered as empty images, so a gap is not
                // asked for again at each pixel.
                found = tiles_.emplace(std::make_pair(tx, ty), store_.get({zoom_, tx, ty})).first;
            }
            last_ = &found->second;
        }
        if (last_->empty())
            return nullptr;
        // World pixel (300, 5) lies in tile (1, 0) at column 44, row 5, so its byte offset is (5 *
        // 256 + 44) * 4 = 5296.
        return last_->data + (std::size_t(wy % kTile) * kTile + std::size_t(wx % kTile)) * 4;
    }

private:
    TileStore& store_;
    const int zoom_;
    std::map<std::pair<int, int>, Tarnel::GImage> tiles_;
    // No accepted position has a negative tile number, so the first call always fetches a tile and
    // sets last_.
    int lastX_ = -1, lastY_ = -1;
    const Tarnel::GImage* last_ = nullptr;
};

}  // namespace

EngineTile::~EngineTile() = default;

const Tarnel::ReadLimit WorldPlacement::FileLimit{"world file", Tarnel::kWorldFileMaxBytes};

std::string WorldPlacement::worldFileText() const
{
    const double m = TileGrid::metresPerPixel(zoom);
    const double half = TileGrid::kHalfWorldMetres;
    // Pixel width, two rotation terms, negative pixel height because rows run south, then the
    // centre of the top left pixel. The 0.5 moves from that pixel's corner to its centre.
    const std::array<double, 6> values = {m, 0, 0, -m, (double(left) + 0.5) * m - half, half - (double(top) + 0.5) * m};
    std::string text;
    for (double value : values) {
        char buffer[32];
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        text += '\n';
    }
    return text;
}

// The inverse of worldFileText(). It accepts only files whose pixels match a zoom level, and
// leaves out untouched when it returns false.
bool WorldPlacement::fromWorldFileText(const std::string& text, WorldPlacement& out)
{
    std::array<double, 6> v{};
    const char* p = text.data();
    const char* end = p + text.size();
    for (double& value : v)
        if (!parseNumber(p, end, value))
            return false;
    // Only square, north-up pixels can be laid on the tile grid. Writing the first test as a
    // negation also refuses NaN.
    if (!(v[0] > 0) || v[1] != 0 || v[2] != 0 || std::abs(v[3] + v[0]) > 1e-9 * v[0])
        return false;
    // Each level halves the pixel size, so a quarter of the level 0 size gives log2(4) = 2. The
    // next test lets the result stray 0.01 from a whole level, about 0.7 percent in pixel size.
    const double zoom = std::log2(TileGrid::metresPerPixel(0) / v[0]);
    if (!(zoom > -0.01 && zoom < kFinestZoom + 0.01) || std::abs(zoom - std::round(zoom)) > 0.01)
        return false;
    out.zoom = int(std::lround(zoom));
    const double m = TileGrid::metresPerPixel(out.zoom);
    // Takes the half pixel back off; rounding then absorbs the small error of decimal text.
    out.left = std::llround((v[4] + TileGrid::kHalfWorldMetres) / m - 0.5);
    out.top = std::llround((TileGrid::kHalfWorldMetres - v[5]) / m - 0.5);
    return true;
}

Mosaic::Mosaic(const std::string& coordinate, int minZoom, int maxZoom, const TileStorage& storage)
    : grid_(coordinate == "GCJ"), tiles_(storage.cacheFolder, storage.budgetBytes, storage.log), minZoom_(minZoom),
      maxZoom_(maxZoom), commonZoom_(maxZoom)
{
}

Mosaic::~Mosaic() = default;

// Null tells the caller that nothing has been painted there.
SPtr<Tarnel::Tile> Mosaic::tile(int x, int y, int zoom)
{
    const Tarnel::GImage pixels = tiles_.get({zoom, x, y});
    return pixels.empty() ? nullptr : std::make_shared<EngineTile>(pixels);
}

// Gives drape() the pixels earlier frames left in a tile, so that a new frame paints over them and
// the rest stays.
Tarnel::GImage Mosaic::copyOf(const Key& key)
{
    const Tarnel::GImage old = tiles_.get(key);
    return old.empty() ? blankImage(kTile, kTile) : Tarnel::GImage(old.cols, old.rows, old.type, old.data);
}

// Paints one frame as if the ground were a level plane. Nothing is stored when the result is not
// Draped: every refusal comes before the first tile is written.
DrapeResult Mosaic::drape(const FramePlacement& frame, const LocalFrame& local)
{
    const PixelSampler sampler(frame.image);
    if (!frame.onGround() || !sampler.usable())
        return {};
    // A fix at 120 m with a height of 100 m puts the plane at 20 m above the ellipsoid.
    const double groundHeight = frame.fix->height - *frame.height;
    const int finest = maxZoom_;
    const int w = frame.camera.width();
    const int h = frame.camera.height();

    // The footprint: where the picture's corner rays meet the ground.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300, reach = 0;
    for (const Point2d corner : {Point2d(0, 0), Point2d(w, 0), Point2d(0, h), Point2d(w, h)}) {
        const Point3d ray = frame.pose.rotation * frame.camera.unproject(corner);
        // A corner ray at or above the horizon never meets the ground, so the footprint would have
        // no end. The test also keeps the division below away from zero.
        if (!(ray.z < -1e-3))
            return {};
        // Stretches the ray until it has dropped by the height: at 100 m and ray.z = -0.5 the
        // factor is 200.
        const Point3d ground = frame.pose.translation + ray * (-*frame.height / ray.z);
        // The level distance from the camera to the farthest corner, reported whether or not the
        // frame gets painted.
        reach = std::max(reach, std::hypot(ground.x - frame.pose.translation.x, ground.y - frame.pose.translation.y));
        const Geodetic g = local.toGeodetic(ground);
        const WorldPixel pixel = grid_.toPixel({g.lat, g.lng}, finest);
        minX = std::min(minX, pixel.x);
        minY = std::min(minY, pixel.y);
        maxX = std::max(maxX, pixel.x);
        maxY = std::max(maxY, pixel.y);
    }
    // An infinite position could not be turned into tile numbers below.
    if (!std::isfinite(minX + minY + maxX + maxY))
        return {};

    // The finest level at which the footprint takes few enough tiles.
    int zoom = finest;
    long long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (;; --zoom) {
        // Finest-level pixels to tiles of this level. With finest 19 and zoom 17 the factor is
        // 0.25 / 256, so pixel 10240 falls in tile 10.
        const double scale = std::ldexp(1.0, zoom - finest) / kTile;
        x0 = (long long)std::floor(minX * scale);
        x1 = (long long)std::floor(maxX * scale);
        y0 = (long long)std::floor(minY * scale);
        y1 = (long long)std::floor(maxY * scale);
        // Both ends count, hence the + 1: tiles 10 to 12 are three columns.
        if ((x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxDrapeTiles)
            break;
        if (zoom <= minZoom_)
            return {DrapeResult::TooWide, zoom, reach};
    }

    std::set<Key> changed;
    for (long long tx = x0; tx <= x1; ++tx) {
        for (long long ty = y0; ty <= y1; ++ty) {
            const Key key{zoom, int(tx), int(ty)};
            Tarnel::GImage image = copyOf(key);
            const bool painted = warp<Point3d>(
                image,
                [&](int px, int py) {
                    // The 0.5 samples at the pixel's centre. Going from tile to picture, not the
                    // other way, leaves no holes between painted pixels.
                    const LatLng ll = grid_.toLatLng({double(tx * kTile + px) + 0.5, double(ty * kTile + py) + 0.5},
                                                     zoom);
                    return toCamera(frame.pose, local.toEnu({ll.lat, ll.lng, groundHeight}));
                },
                [&](const Point3d& p, unsigned char* out) {
                    // A point behind the camera would project into the picture mirrored.
                    if (!(p.z > 0))
                        return false;
                    const Point2d uv = frame.camera.project(p);
                    const auto colour = sampler.at(uv.x, uv.y);
                    if (!colour)
                        return false;
                    // The sampler gives red in x and blue in z, while tiles store blue first.
                    out[0] = colour->z;
                    out[1] = colour->y;
                    out[2] = colour->x;
                    out[3] = 255;
                    return true;
                });
            // Tiles of the bounding box that the slanted footprint misses are never stored.
            if (painted) {
                tiles_.put(key, image);
                changed.insert(key);
            }
        }
    }
    reduceInto(std::move(changed), zoom);
    // Levels finer than this one hold nothing of this frame, so save() must not start from them.
    if (zoom < commonZoom_)
        commonZoom_ = zoom;
    return {DrapeResult::Draped, zoom, reach};
}

// Rebuilds the ancestors of the changed tiles level by level down to minZoom_. Each parent is made
// from all four children, read from the store, not just from those that changed.
void Mosaic::reduceInto(std::set<Key> changed, int fromZoom)
{
    for (int zoom = fromZoom - 1; zoom >= minZoom_ && !changed.empty(); --zoom) {
        std::set<Key> parents;
        // Children 10 and 11 both halve to 5, and the set merges them, so a parent is worked out
        // once however many of its children changed.
        for (const Key& child : changed)
            parents.insert({zoom, std::get<1>(child) / 2, std::get<2>(child) / 2});
        for (const Key& parent : parents) {
            Tarnel::GImage image = blankImage(kTile, kTile);
            for (int q = 0; q < 4; ++q) {
                // Bit 0 of q picks the column and bit 1 the row: for parent (5, 7), q = 1 is child
                // (11, 14), which fills the top right quarter.
                const int cx = std::get<1>(parent) * 2 + (q & 1);
                const int cy = std::get<2>(parent) * 2 + (q >> 1);
                const Tarnel::GImage pixels = tiles_.get({zoom + 1, cx, cy});
                if (pixels.empty())
                    continue;
                const int offsetX = (q & 1) * kTile / 2;
                const int offsetY = (q >> 1) * kTile / 2;
                for (int y = 0; y < kTile / 2; ++y) {
                    for (int x = 0; x < kTile / 2; ++x) {
                        // One output pixel covers two rows and two columns of the child; 8 * x
                        // steps over two pixels of four bytes.
                        const unsigned char* row0 = pixels.data + std::size_t(2 * y) * kTile * 4;
                        const unsigned char* row1 = row0 + kTile * 4;
                        const unsigned char* four[4] = {row0 + 8 * x, row0 + 8 * x + 4, row1 + 8 * x,
                                                        row1 + 8 * x + 4};
                        reducePixel(four, image.data + (std::size_t(offsetY + y) * kTile + offsetX + x) * 4);
                    }
                }
            }
            // Stored before the next round, which reads these tiles back as children.
            tiles_.put(parent, image);
        }
        changed = std::move(parents);
    }
}

bool Mosaic::place(const QImage& picture, const WorldPlacement& where, const std::function<bool()>& stopped)
{
    // This format is not premultiplied, so colours can be copied into tiles byte for byte.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int zoom = where.zoom;
    // The picture's own level becomes the finest one, so it is neither enlarged nor shrunk when
    // painted.
    maxZoom_ = zoom;
    commonZoom_ = zoom;
    const auto toGrid = [&](const WorldPixel& mercator) {
        return grid_.toPixel(TileGrid::mercatorLatLng(mercator, zoom), zoom);
    };
    double minX, minY, maxX, maxY;
    boundsOf(double(where.left), double(where.top), double(where.left + argb.width()),
             double(where.top + argb.height()), toGrid, minX, minY, maxX, maxY);

    std::set<Key> changed;
    // The right edge is exclusive: a box ending exactly at pixel 512 does not reach tile 2.
    for (long long tx = (long long)std::floor(minX / kTile); tx * kTile < maxX; ++tx) {
        for (long long ty = (long long)std::floor(minY / kTile); ty * kTile < maxY; ++ty) {
            // Asked before each tile. On a stop, tiles already painted stay in the store and the
            // coarser levels are not rebuilt.
            if (stopped && stopped())
                return false;
            Tarnel::GImage image = blankImage(kTile, kTile);
            const bool painted = warp<WorldPixel>(
                image,
                [&](int px, int py) {
                    const LatLng ll = grid_.toLatLng({double(tx * kTile + px) + 0.5, double(ty * kTile + py) + 0.5},
                                                     zoom);
                    const WorldPixel source = TileGrid::mercatorPixel(ll, zoom);
                    return WorldPixel{source.x - double(where.left), source.y - double(where.top)};
                },
                [&](const WorldPixel& source, unsigned char* out) {
                    // Pixel i covers positions from i up to i + 1, so floor finds the nearest
                    // pixel.
                    const int sx = int(std::floor(source.x)), sy = int(std::floor(source.y));
                    if (sx < 0 || sy < 0 || sx >= argb.width() || sy >= argb.height())
                        return false;
                    std::memcpy(out, argb.constScanLine(sy) + std::size_t(sx) * 4, 4);
                    // A fully transparent source pixel counts as unpainted, just as one outside
                    // the picture does.
                    return out[3] != 0;
                });
            if (painted) {
                const Key key{zoom, int(tx), int(ty)};
                tiles_.put(key, image);
                changed.insert(key);
            }
        }
    }
    reduceInto(std::move(changed), zoom);
    return true;
}

// Finds the finest level that fits the size limit and gives its tile range, both ends included.
// The tile keys are read once and filtered for each level tried.
bool Mosaic::exportLevel(int& zoom, long long& x0, long long& y0, long long& x1, long long& y1)
{
    const std::vector<Key> keys = tiles_.keys();
    for (zoom = std::min<int>(maxZoom_, commonZoom_); zoom >= 0; --zoom) {
        x0 = y0 = LLONG_MAX;
        x1 = y1 = LLONG_MIN;
        for (const Key& key : keys) {
            if (std::get<0>(key) != zoom)
                continue;
            x0 = std::min<long long>(x0, std::get<1>(key));
            x1 = std::max<long long>(x1, std::get<1>(key));
            y0 = std::min<long long>(y0, std::get<2>(key));
            y1 = std::max<long long>(y1, std::get<2>(key));
        }
        // The range is still inside out, so this level has no tiles and there is nothing to
        // export.
        if (x0 > x1)
            return false;
        const long long width = (x1 - x0 + 1) * kTile;
        const long long height = (y1 - y0 + 1) * kTile;
        // 33 columns make 8448 pixels, over the limit, so the next coarser level is tried.
        if (width <= kMaxOrthoSide && height <= kMaxOrthoSide)
            return true;
        // No coarser level is built, so this one is used even above the limit.
        if (zoom <= minZoom_)
            return true;
    }
    return false;
}

bool Mosaic::save(const std::string& fileName)
{
    const QString name = QString::fromLocal8Bit(fileName.c_str());
    const QString suffix = name.section('.', -1).toLower();
    const char* format = suffix == "png" ? "PNG" : (suffix == "tif" || suffix == "tiff") ? "TIFF" : nullptr;
    // For a name without a dot, section() returns the whole name, so a file called just "png"
    // would pass the first test.
    if (!format || !name.contains('.'))
        return false;

    int zoom = 0;
    long long x0, y0, x1, y1;
    if (!exportLevel(zoom, x0, y0, x1, y1))
        return false;
    // The export is in plain Web Mercator, so that its world file places
    // every pixel at its true position in any GIS; tiles in the offset
    // projection are resampled into it.
    const auto toMercator = [&](const WorldPixel& tilePixel) {
        return TileGrid::mercatorPixel(grid_.toLatLng(tilePixel, zoom), zoom);
    };
    double minX, minY, maxX, maxY;
    boundsOf(double(x0 * kTile), double(y0 * kTile), double((x1 + 1) * kTile), double((y1 + 1) * kTile), toMercator,
             minX, minY, maxX, maxY);
    // Whole pixels that cover the extent; a hair of tolerance keeps the
    // exact pixel edges of plain tiles from growing by a pixel.
    const long long left = (long long)std::floor(minX + 1e-6), top = (long long)std::floor(minY + 1e-6);
    // Tiles 10 and 11 span pixels 2560 to 3072 and give a width of 512, even if rounding puts the
    // edge at 3072.0000001.
    const long long width = (long long)std::ceil(maxX - 1e-6) - left;
    const long long height = (long long)std::ceil(maxY - 1e-6) - top;
    Tarnel::GImage ortho = blankImage(int(width), int(height));
    if (ortho.empty())
        return false;
    TilesAtHand tiles(tiles_, zoom);
    warp<WorldPixel>(
        ortho,
        [&](int px, int py) {
            const WorldPixel centre{double(left + px) + 0.5, double(top + py) + 0.5};
            // From the export's pixel back to the mosaic's grid, the opposite direction to
            // toMercator.
            return grid_.toPixel(TileGrid::mercatorLatLng(centre, zoom), zoom);
        },
        [&](const WorldPixel& source, unsigned char* out) {
            const unsigned char* pixel = tiles.pixel(source);
            if (!pixel || pixel[3] == 0)
                return false;
            std::memcpy(out, pixel, 4);
            return true;
        });

    // Encoded in memory, then written beside the target, every write and the
    // sync checked, and renamed over it: a failed export never leaves a
    // cut-off image in place of an earlier one.
    const QImage picture(ortho.data, ortho.cols, ortho.rows, ortho.cols * 4, QImage::Format_ARGB32);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    // The QImage uses ortho's memory in place, so ortho has to live until the encoding is done.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format))
        return false;
    Tarnel::Sidecars sidecars;
    // Without names for the companion files the image is written alone.
    if (!Tarnel::sidecarsOf(fileName, sidecars))
        return Tarnel::replaceFile(fileName, encoded.toStdString());
    // A file too large to be a world file is some other file of the user's:
    // it is left as it is, and the export fails.
    if (Tarnel::tooLargeForWorldFile(sidecars.worldFile))
        return false;
    // The image and the files that place it go together: each is written
    // beside its target first, and they take their places only once all
    // three are written. The files beside the image are the export's own:
    // a link there (or a pipe, a folder) is refused, not written through.
    Tarnel::PendingFile worldFile, systemFile, image;
    const auto prepareBeside = [](const std::string& file, const std::string& text, Tarnel::PendingFile& pending) {
        // The folder comes back empty both for a bare name and for a file directly under the root;
        // the leading slash tells them apart.
        std::string folder = Tarnel::getFolderPath(file);
        if (folder.empty())
            folder = file.front() == '/' ? "/" : ".";
        return bool(Tarnel::prepareFileBelow(folder, Tarnel::getFileName(file), text, pending));
    };
    // The chain stops at the first failure, so no commit runs unless everything before it
    // succeeded.
    return prepareBeside(sidecars.worldFile, WorldPlacement{zoom, left, top}.worldFileText(), worldFile) &&
           prepareBeside(sidecars.coordinateSystem, webMercatorPrjText(), systemFile) &&
           Tarnel::prepareFile(fileName, encoded.toStdString(), image) && image.commit() && worldFile.commit() &&
           systemFile.commit();
}

}  // namespace orvanesdk
