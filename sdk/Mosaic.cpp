#include "sdk/Mosaic.h"

#include "map/projections/GCJ02Projection.h"
#include "map/projections/MercatorProjection.h"
#include "sdk/EngineSettings.h"
#include "sdk/FramePlacement.h"
#include "sdk/PixelSampler.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace orvanesdk {
namespace {

constexpr int kTile = 256;
constexpr int kStep = 16;  // tile pixels between exactly computed ground positions
constexpr int kNodes = kTile / kStep + 1;
constexpr int kMaxDrapeTiles = 400;
constexpr long long kMaxOrthoSide = 8192;
constexpr double kHalfWorldMetres = M_PI * 6378137.0;

double metresPerPixel(int zoom) { return 2 * kHalfWorldMetres / (kTile * std::ldexp(1.0, zoom)); }

Tarnel::GImage blankTile()
{
    Tarnel::GImage image(kTile, kTile, 24);
    std::memset(image.data, 0, image.byteSize());
    return image;
}

Point3d toCamera(const Tarnel::SIM3& pose, const Point3d& world)
{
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
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<unsigned char>((sum[c] + painted / 2) / painted);
    out[3] = 255;
}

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

}  // namespace

EngineTile::~EngineTile() = default;

std::string WorldPlacement::worldFileText() const
{
    const double m = metresPerPixel(zoom);
    const std::array<double, 6> values = {m, 0, 0, -m, (double(left) + 0.5) * m - kHalfWorldMetres,
                                          kHalfWorldMetres - (double(top) + 0.5) * m};
    std::string text;
    for (double value : values) {
        char buffer[32];
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
        text += '\n';
    }
    return text;
}

bool WorldPlacement::fromWorldFileText(const std::string& text, WorldPlacement& out)
{
    std::array<double, 6> v{};
    const char* p = text.data();
    const char* end = p + text.size();
    for (double& value : v)
        if (!parseNumber(p, end, value))
            return false;
    if (!(v[0] > 0) || v[1] != 0 || v[2] != 0 || std::abs(v[3] + v[0]) > 1e-9 * v[0])
        return false;
    const double zoom = std::log2(2 * kHalfWorldMetres / (kTile * v[0]));
    if (!(zoom > -0.01 && zoom < kFinestZoom + 0.01) || std::abs(zoom - std::round(zoom)) > 0.01)
        return false;
    out.zoom = int(std::lround(zoom));
    const double m = metresPerPixel(out.zoom);
    out.left = std::llround((v[4] + kHalfWorldMetres) / m - 0.5);
    out.top = std::llround((kHalfWorldMetres - v[5]) / m - 0.5);
    return true;
}

Mosaic::Mosaic(const std::string& coordinate, int minZoom, int maxZoom)
    : projection_(coordinate == "GCJ" ? std::make_unique<projections::GCJ02Projection>()
                                      : std::make_unique<projections::MercatorProjection>()),
      minZoom_(minZoom), maxZoom_(maxZoom)
{
}

Mosaic::~Mosaic() = default;

SPtr<Tarnel::Tile> Mosaic::tile(int x, int y, int zoom)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = tiles_.find({zoom, x, y});
    return found == tiles_.end() ? nullptr : found->second;
}

bool Mosaic::empty()
{
    std::lock_guard<std::mutex> guard(lock_);
    return tiles_.empty();
}

Tarnel::GImage Mosaic::copyOf(const Key& key)
{
    SPtr<EngineTile> existing = std::static_pointer_cast<EngineTile>(tile(std::get<1>(key), std::get<2>(key),
                                                                          std::get<0>(key)));
    if (!existing)
        return blankTile();
    const Tarnel::GImage old = existing->image();
    return Tarnel::GImage(old.cols, old.rows, old.type, old.data);
}

void Mosaic::put(const Key& key, const Tarnel::GImage& image)
{
    auto fresh = std::make_shared<EngineTile>(image);
    std::lock_guard<std::mutex> guard(lock_);
    tiles_[key] = std::move(fresh);
}

bool Mosaic::drape(const FramePlacement& frame, const LocalFrame& local)
{
    const PixelSampler sampler(frame.image);
    if (!frame.onGround() || !sampler.usable())
        return false;
    const double groundHeight = frame.fix->height - *frame.height;
    const int zoom = maxZoom_;
    const int w = frame.camera.width();
    const int h = frame.camera.height();

    // The footprint: where the picture's corner rays meet the ground.
    long long minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
    for (const Point2d corner : {Point2d(0, 0), Point2d(w, 0), Point2d(0, h), Point2d(w, h)}) {
        const Point3d ray = frame.pose.rotation * frame.camera.unproject(corner);
        if (!(ray.z < -1e-3))
            return false;
        const Point3d ground = frame.pose.translation + ray * (-*frame.height / ray.z);
        const Geodetic g = local.toGeodetic(ground);
        const core::Point pixel = projection_->LatLngToPixel(g.lat, g.lng, zoom);
        minX = std::min<long long>(minX, pixel.X);
        minY = std::min<long long>(minY, pixel.Y);
        maxX = std::max<long long>(maxX, pixel.X);
        maxY = std::max<long long>(maxY, pixel.Y);
    }
    const long long x0 = minX / kTile, x1 = maxX / kTile, y0 = minY / kTile, y1 = maxY / kTile;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxDrapeTiles)
        return false;

    std::set<Key> changed;
    std::array<Point3d, kNodes * kNodes> nodes;
    for (long long tx = x0; tx <= x1; ++tx) {
        for (long long ty = y0; ty <= y1; ++ty) {
            // Ground positions, in camera coordinates, of every kStep-th pixel
            // centre; the pixels between them are interpolated, which is exact
            // to far below a pixel since both mappings are smooth.
            for (int j = 0; j < kNodes; ++j) {
                for (int i = 0; i < kNodes; ++i) {
                    const int px = int(tx) * kTile + i * kStep;
                    const int py = int(ty) * kTile + j * kStep;
                    // The odd pixel of the next finer level is this pixel's centre.
                    const internals::PointLatLng ll = projection_->PixelToLatLng(2 * px + 1, 2 * py + 1, zoom + 1);
                    nodes[j * kNodes + i] = toCamera(frame.pose, local.toEnu({ll.Lat, ll.Lng, groundHeight}));
                }
            }
            const Key key{zoom, int(tx), int(ty)};
            Tarnel::GImage image = copyOf(key);
            bool painted = false;
            for (int y = 0; y < kTile; ++y) {
                const int j = y / kStep;
                const double fy = double(y % kStep) / kStep;
                for (int x = 0; x < kTile; ++x) {
                    const int i = x / kStep;
                    const double fx = double(x % kStep) / kStep;
                    const Point3d& a = nodes[j * kNodes + i];
                    const Point3d& b = nodes[j * kNodes + i + 1];
                    const Point3d& c = nodes[(j + 1) * kNodes + i];
                    const Point3d& d = nodes[(j + 1) * kNodes + i + 1];
                    const Point3d p = (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
                    if (!(p.z > 0))
                        continue;
                    const Point2d uv = frame.camera.project(p);
                    const auto colour = sampler.at(uv.x, uv.y);
                    if (!colour)
                        continue;
                    unsigned char* out = image.data + (std::size_t(y) * kTile + std::size_t(x)) * 4;
                    out[0] = colour->z;
                    out[1] = colour->y;
                    out[2] = colour->x;
                    out[3] = 255;
                    painted = true;
                }
            }
            if (painted) {
                put(key, image);
                changed.insert(key);
            }
        }
    }
    reduceInto(std::move(changed), zoom);
    return true;
}

void Mosaic::reduceInto(std::set<Key> changed, int fromZoom)
{
    for (int zoom = fromZoom - 1; zoom >= minZoom_ && !changed.empty(); --zoom) {
        std::set<Key> parents;
        for (const Key& child : changed)
            parents.insert({zoom, std::get<1>(child) / 2, std::get<2>(child) / 2});
        for (const Key& parent : parents) {
            Tarnel::GImage image = blankTile();
            for (int q = 0; q < 4; ++q) {
                const int cx = std::get<1>(parent) * 2 + (q & 1);
                const int cy = std::get<2>(parent) * 2 + (q >> 1);
                const SPtr<Tarnel::Tile> child = tile(cx, cy, zoom + 1);
                if (!child)
                    continue;
                const Tarnel::GImage pixels = child->image();
                const int offsetX = (q & 1) * kTile / 2;
                const int offsetY = (q >> 1) * kTile / 2;
                for (int y = 0; y < kTile / 2; ++y) {
                    for (int x = 0; x < kTile / 2; ++x) {
                        const unsigned char* row0 = pixels.data + std::size_t(2 * y) * kTile * 4;
                        const unsigned char* row1 = row0 + kTile * 4;
                        const unsigned char* four[4] = {row0 + 8 * x, row0 + 8 * x + 4, row1 + 8 * x,
                                                        row1 + 8 * x + 4};
                        reducePixel(four, image.data + (std::size_t(offsetY + y) * kTile + offsetX + x) * 4);
                    }
                }
            }
            put(parent, image);
        }
        changed = std::move(parents);
    }
}

void Mosaic::place(const QImage& picture, const WorldPlacement& where)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    maxZoom_ = where.zoom;
    std::set<Key> changed;
    const long long right = where.left + argb.width();
    const long long bottom = where.top + argb.height();
    for (long long tx = where.left / kTile; tx * kTile < right; ++tx) {
        for (long long ty = where.top / kTile; ty * kTile < bottom; ++ty) {
            Tarnel::GImage image = blankTile();
            for (int y = 0; y < kTile; ++y) {
                const long long sy = ty * kTile + y - where.top;
                if (sy < 0 || sy >= argb.height())
                    continue;
                const long long firstX = std::max<long long>(tx * kTile, where.left);
                const long long lastX = std::min<long long>(tx * kTile + kTile, right);
                if (firstX >= lastX)
                    continue;
                std::memcpy(image.data + (std::size_t(y) * kTile + std::size_t(firstX - tx * kTile)) * 4,
                            argb.constScanLine(int(sy)) + (firstX - where.left) * 4, std::size_t(lastX - firstX) * 4);
            }
            const Key key{where.zoom, int(tx), int(ty)};
            put(key, image);
            changed.insert(key);
        }
    }
    reduceInto(std::move(changed), where.zoom);
}

bool Mosaic::save(const std::string& fileName)
{
    const QString name = QString::fromLocal8Bit(fileName.c_str());
    const QString suffix = name.section('.', -1).toLower();
    const char* format = suffix == "png" ? "PNG" : (suffix == "tif" || suffix == "tiff") ? "TIFF" : nullptr;
    if (!format || !name.contains('.'))
        return false;

    std::map<Key, SPtr<EngineTile>> tiles;
    {
        std::lock_guard<std::mutex> guard(lock_);
        tiles = tiles_;
    }
    // The finest level whose extent fits the size limit.
    for (int zoom = maxZoom_; zoom >= 0; --zoom) {
        long long x0 = LLONG_MAX, y0 = LLONG_MAX, x1 = LLONG_MIN, y1 = LLONG_MIN;
        for (const auto& [key, tile] : tiles) {
            if (std::get<0>(key) != zoom)
                continue;
            x0 = std::min<long long>(x0, std::get<1>(key));
            x1 = std::max<long long>(x1, std::get<1>(key));
            y0 = std::min<long long>(y0, std::get<2>(key));
            y1 = std::max<long long>(y1, std::get<2>(key));
        }
        if (x0 > x1)
            return false;
        const long long width = (x1 - x0 + 1) * kTile;
        const long long height = (y1 - y0 + 1) * kTile;
        if ((width > kMaxOrthoSide || height > kMaxOrthoSide) && zoom > minZoom_)
            continue;

        QImage ortho(int(width), int(height), QImage::Format_ARGB32);
        ortho.fill(Qt::transparent);
        for (const auto& [key, tile] : tiles) {
            if (std::get<0>(key) != zoom)
                continue;
            const Tarnel::GImage pixels = tile->image();
            const QImage part(pixels.data, kTile, kTile, kTile * 4, QImage::Format_ARGB32);
            const int left = int((std::get<1>(key) - x0) * kTile);
            const int top = int((std::get<2>(key) - y0) * kTile);
            for (int y = 0; y < kTile; ++y)
                std::memcpy(ortho.scanLine(top + y) + left * 4, part.constScanLine(y), kTile * 4);
        }
        // Written beside the target and renamed over it, so a failed export
        // never leaves a cut-off image in place of an earlier one.
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !ortho.save(&file, format) || !file.commit())
            return false;
        if (std::strcmp(format, "TIFF") != 0)
            return true;
        const std::string world = WorldPlacement{zoom, x0 * kTile, y0 * kTile}.worldFileText();
        QSaveFile worldFile(name.left(name.lastIndexOf('.')) + ".tfw");
        return worldFile.open(QIODevice::WriteOnly) &&
               worldFile.write(world.data(), qint64(world.size())) == qint64(world.size()) && worldFile.commit();
    }
    return false;
}

}  // namespace orvanesdk
