#include "map/projections/PlateCarreeProjection.h"

#include <cmath>

namespace projections {

namespace {

// Both tile sizes share one world and one set of formulas; only the tile
// size, and so the world's size in pixels, differs.

constexpr double kAxis = 6378137.0;
constexpr double kFlattening = 0.0033528106647474805;

struct Bounds {
    double minLat;
    double maxLat;
    double minLng;
    double maxLng;
};

double degreesPerPixel(const internals::PureProjection& projection, int zoom)
{
    return 360.0 / projection.WorldSizePixels(zoom).Width;
}

core::Point latLngToPixel(const internals::PureProjection& projection, const Bounds& bounds, double lat,
                          double lng, int zoom)
{
    lat = internals::PureProjection::Clip(lat, bounds.minLat, bounds.maxLat);
    lng = internals::PureProjection::Clip(lng, bounds.minLng, bounds.maxLng);
    const double r = degreesPerPixel(projection, zoom);
    return {static_cast<int>((lng + 180) / r), static_cast<int>((90 - lat) / r)};
}

internals::PointLatLng pixelToLatLng(const internals::PureProjection& projection, int x, int y, int zoom)
{
    const double r = degreesPerPixel(projection, zoom);
    return {90 - y * r, x * r - 180};
}

core::IntSize maxTileIndex(int zoom)
{
    const int rows = static_cast<int>(std::pow(2.0, zoom));
    return {2 * rows - 1, rows - 1};
}

}  // namespace

core::IntSize PlateCarreeProjection::TilePixelSize() const { return TileSize; }
double PlateCarreeProjection::SemiMajorAxis() const { return kAxis; }
double PlateCarreeProjection::EllipsoidFlattening() const { return kFlattening; }
QString PlateCarreeProjection::ProjectionName() const { return QStringLiteral("PlateCarreeProjection"); }
core::IntSize PlateCarreeProjection::MinTileIndex(const int&) const { return {0, 0}; }
core::IntSize PlateCarreeProjection::MaxTileIndex(const int& zoom) const { return maxTileIndex(zoom); }

core::Point PlateCarreeProjection::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    return latLngToPixel(*this, {MinLatitude, MaxLatitude, MinLongitude, MaxLongitude}, lat, lng, zoom);
}

internals::PointLatLng PlateCarreeProjection::PixelToLatLng(int x, int y, const int& zoom) const
{
    return pixelToLatLng(*this, x, y, zoom);
}

core::IntSize PlateCarreeProjectionPergo::TilePixelSize() const { return TileSize; }
double PlateCarreeProjectionPergo::SemiMajorAxis() const { return kAxis; }
double PlateCarreeProjectionPergo::EllipsoidFlattening() const { return kFlattening; }
QString PlateCarreeProjectionPergo::ProjectionName() const { return QStringLiteral("PlateCarreeProjectionPergo"); }
core::IntSize PlateCarreeProjectionPergo::MinTileIndex(const int&) const { return {0, 0}; }
core::IntSize PlateCarreeProjectionPergo::MaxTileIndex(const int& zoom) const { return maxTileIndex(zoom); }

core::Point PlateCarreeProjectionPergo::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    return latLngToPixel(*this, {MinLatitude, MaxLatitude, MinLongitude, MaxLongitude}, lat, lng, zoom);
}

internals::PointLatLng PlateCarreeProjectionPergo::PixelToLatLng(int x, int y, const int& zoom) const
{
    return pixelToLatLng(*this, x, y, zoom);
}

}  // namespace projections
