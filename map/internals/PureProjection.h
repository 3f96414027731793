#pragma once

#include "map/core/IntSize.h"
#include "map/core/Point.h"
#include "map/internals/PointLatLng.h"
#include "map/internals/RectLatLng.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace internals {

// Maps WGS-84 points to pixels of the square-tiled world image of a zoom
// level and back. Projections hold only constants, so one object may serve
// several threads at once.
class PureProjection {
public:
    virtual ~PureProjection();

    virtual core::IntSize TilePixelSize() const = 0;
    virtual double SemiMajorAxis() const = 0;
    virtual double EllipsoidFlattening() const = 0;
    virtual core::Point LatLngToPixel(double lat, double lng, const int& zoom) const = 0;
    virtual PointLatLng PixelToLatLng(int x, int y, const int& zoom) const = 0;
    // Two projections with one name are interchangeable; the view state
    // keeps its projection object while the name stays the same.
    virtual QString ProjectionName() const;
    virtual core::Point PixelToTile(const core::Point& pixel) const;
    virtual core::Point TileToPixel(const core::Point& tile) const;
    virtual core::IntSize MinTileIndex(const int& zoom) const = 0;
    virtual core::IntSize MaxTileIndex(const int& zoom) const = 0;
    virtual core::IntSize TileCountXY(const int& zoom) const;
    virtual core::IntSize WorldSizePixels(const int& zoom) const;
    // The world's width in pixels, multiplied out in floating point: at the
    // deepest zoom levels it no longer fits an int.
    double WorldWidthPixels(const int& zoom) const;
    virtual double MetresPerPixel(const int& zoom, const double& lat) const;

    core::Point LatLngToPixel(const PointLatLng& p, const int& zoom) const;
    PointLatLng PixelToLatLng(const core::Point& p, const int& zoom) const;
    int TileCount(const int& zoom) const;

    // Great-circle distance on a sphere of radius 6371 km.
    static double DistanceKm(const PointLatLng& p1, const PointLatLng& p2);
    // The tiles covering the rectangle, grown by padding tiles on every
    // side, column by column; only tiles that exist at the zoom level (none
    // negative, none past MaxTileIndex) are listed.
    QList<core::Point> TilesInArea(const RectLatLng& rect, const int& zoom, const int& padding) const;

    // Earth-centred coordinates on this projection's ellipsoid; degrees in
    // and out.
    void GeodeticToCartesian(const double& lat, const double& lng, const double& height,
                             double& x, double& y, double& z) const;
    void CartesianToGeodetic(const double& x, const double& y, const double& z, double& lat, double& lng) const;

    static int UtmZone(const double& lng);

    // Series terms of the transverse Mercator formulas; angles in radians.
    static double Sign(const double& x);
    static void SinCos(const double& angle, double& sin, double& cos);
    static double SeriesE0(const double& x);
    static double SeriesE1(const double& x);
    static double SeriesE2(const double& x);
    static double SeriesE3(const double& x);
    static double MeridianArc(const double& e0, const double& e1, const double& e2, const double& e3,
                              const double& phi);
    // Brings a longitude in radians into [-pi, pi] in at most five passes;
    // a value too large for that comes back as far as it got.
    static double WrapLongitude(double x);

    // min(max(minValue, n), maxValue); NaN comes out as minValue. Inline:
    // it sits on every pixel conversion.
    static double Clip(double n, double minValue, double maxValue)
    {
        return std::min(std::max(minValue, n), maxValue);
    }
};

}  // namespace internals
