#pragma once

#include "map/internals/PureProjection.h"

#include <QVector>

namespace projections {

// The Lithuanian national grid LKS94: transverse Mercator on GRS80 (central
// meridian 24 E, scale 0.9998, false easting 500000 m) cut into a fixed
// pyramid of twelve resolutions whose tile indices do not start at 0.
// Geographic values at the interface are WGS-84 degrees.
class LKS94Projection : public internals::PureProjection {
public:
    // The constants of one ellipsoid as the conversions need them.
    struct Ellipsoid {
        double a;
        double e2;
        double oneMinusE2;
        double b;
        double bEp2;  // b * e'^2
        double aE2;   // a * e^2
    };
    static const Ellipsoid WGS84;
    static const Ellipsoid GRS80;

    using internals::PureProjection::LatLngToPixel;
    using internals::PureProjection::PixelToLatLng;

    core::IntSize TilePixelSize() const override;
    double SemiMajorAxis() const override;
    double EllipsoidFlattening() const override;
    // Zoom levels outside 0..11 are taken as the nearest level.
    core::Point LatLngToPixel(double lat, double lng, const int& zoom) const override;
    internals::PointLatLng PixelToLatLng(int x, int y, const int& zoom) const override;
    QString ProjectionName() const override;
    core::IntSize MinTileIndex(const int& zoom) const override;
    core::IntSize MaxTileIndex(const int& zoom) const override;
    // The pyramid's own resolution; 0 outside its levels, so callers must
    // not divide by it unchecked.
    double MetresPerPixel(const int& zoom, const double& lat) const override;
    double Resolution(const int& zoom) const;

    // (longitude, latitude[, height]) in degrees and metres -> (x, y, z).
    static QVector<double> GeodeticToGeocentric(const QVector<double>& lonLatHeight, const Ellipsoid& ellipsoid);
    // (x, y, z) -> (longitude, latitude, height), non-iterative.
    static QVector<double> GeocentricToGeodetic(const QVector<double>& xyz, const Ellipsoid& ellipsoid);
    // GRS80 (longitude, latitude[, height]) -> (easting, northing[, height]).
    static QVector<double> TransverseMercatorForward(const QVector<double>& lonLatHeight);
    // (easting, northing[, height]) -> GRS80 (longitude, latitude[, height]).
    // When the latitude series does not settle, the last estimate is
    // returned and error (when given) is set to the reason.
    static QVector<double> TransverseMercatorInverse(const QVector<double>& eastNorthHeight,
                                                     QString* error = nullptr);

private:
    const double MinLatitude = 53.33;
    const double MaxLatitude = 56.55;
    const double MinLongitude = 20.22;
    const double MaxLongitude = 27.11;
    const double OriginX = 5122000.0;
    const double OriginY = 10000100.0;
    const core::IntSize TileSize{256, 256};
};

}  // namespace projections
