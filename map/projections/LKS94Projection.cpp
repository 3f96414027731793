/*
 * Converts between WGS-84 degrees and pixels of a fixed tile pyramid. Going forward, a point
 * passes from WGS84 through geocentric x, y, z to GRS80, then to easting and northing in metres,
 * and is finally scaled by the level's resolution; PixelToLatLng runs the same chain backwards.
 * The steps hand each other vectors with longitude or easting first, while the public interface
 * takes and returns latitude first. Tile limits and resolution come from the same table, indexed
 * by zoom.
 */
#include "map/projections/LKS94Projection.h"

#include <algorithm>
#include <cmath>

namespace projections {

// The last four values follow from the first two and must change with them: aE2, for instance, is
// 6378137 * 0.00669437999, about 42697.67.
const LKS94Projection::Ellipsoid LKS94Projection::WGS84{
    6378137.0, 0.00669437999014133, 0.9933056200098587, 6356752.314245179, 42841.31151331357, 42697.672707180056};
const LKS94Projection::Ellipsoid LKS94Projection::GRS80{
    6378137.0, 0.006694380022900681, 0.9933056199770993, 6356752.314140356, 42841.31172366669, 42697.67291612368};

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

constexpr double kAxis = 6378137.0;
constexpr double kScale = 0.9998;
constexpr double kCentralMeridian = 0.4188790204786391;  // 24 degrees
constexpr double kFalseEasting = 500000.0;

constexpr int kLevels = 12;

// One zoom level; its position in kPyramid is the zoom number. Neighbouring levels do not always
// differ by a factor of two (793.75 / 529.17 is 1.5), so a resolution has to be looked up and
// cannot be computed from the zoom.
struct Level {
    double metresPerPixel;
    core::IntSize minTile;
    core::IntSize maxTile;
};

// The tile service's fixed pyramid.
constexpr Level kPyramid[kLevels] = {
    {1587.50317500635, {12, 8}, {14, 10}},
    {793.751587503175, {24, 17}, {30, 20}},
    {529.167725002117, {37, 25}, {45, 31}},
    {264.583862501058, {74, 51}, {90, 62}},
    {132.291931250529, {149, 103}, {181, 125}},
    {52.9167725002117, {374, 259}, {454, 311}},
    {26.4583862501058, {749, 519}, {903, 623}},
    {13.2291931250529, {1594, 1100}, {1718, 1193}},
    {6.61459656252646, {3188, 2201}, {3437, 2386}},
    {2.64583862501058, {7971, 5502}, {8594, 5966}},
    {1.32291931250529, {15943, 11005}, {17189, 11932}},
    {0.529167725002117, {39858, 27514}, {42972, 29831}},
};

// Null outside 0..11, so callers test the result before reading it.
const Level* levelAt(int zoom)
{
    return zoom >= 0 && zoom < kLevels ? &kPyramid[zoom] : nullptr;
}

// A zero resolution outside the pyramid would divide by zero in the pixel
// conversions, so they work on the nearest real level.
int nearestLevel(int zoom)
{
    return std::clamp(zoom, 0, kLevels - 1);
}

}  // namespace

core::IntSize LKS94Projection::TilePixelSize() const
{
    return TileSize;
}

double LKS94Projection::SemiMajorAxis() const
{
    return 6378137.0;
}

double LKS94Projection::EllipsoidFlattening() const
{
    return 0.003352810681182319;
}

QString LKS94Projection::ProjectionName() const
{
    return QStringLiteral("LKS94Projection");
}

core::IntSize LKS94Projection::MinTileIndex(const int& zoom) const
{
    const Level* level = levelAt(zoom);
    // Tile limits are not clamped to the nearest level as the pixel conversions are: a zoom
    // outside the pyramid gets a default-constructed size.
    return level ? level->minTile : core::IntSize();
}

core::IntSize LKS94Projection::MaxTileIndex(const int& zoom) const
{
    const Level* level = levelAt(zoom);
    return level ? level->maxTile : core::IntSize();
}

double LKS94Projection::MetresPerPixel(const int& zoom, const double&) const
{
    return Resolution(zoom);
}

double LKS94Projection::Resolution(const int& zoom) const
{
    const Level* level = levelAt(zoom);
    return level ? level->metresPerPixel : 0.0;
}

core::Point LKS94Projection::LatLngToPixel(double lat, double lng, const int& zoom) const
{
    // Limits the input to the area the grid covers, so a point outside it is drawn at the edge of
    // that area.
    lat = Clip(lat, MinLatitude, MaxLatitude);
    lng = Clip(lng, MinLongitude, MaxLongitude);

    QVector<double> v{lng, lat, 0};
    // The geocentric point is the same for both ellipsoids, with no datum shift between them.
    // Their polar radii differ by about 0.1 mm, so this step barely moves the point.
    v = GeodeticToGeocentric(v, WGS84);
    v = GeocentricToGeodetic(v, GRS80);
    v = TransverseMercatorForward(v);

    const double r = Resolution(nearestLevel(zoom));
    // OriginY minus northing, because pixel rows grow southwards. On level 0, easting 500000 and
    // northing 6100000 give (5622000 / 1587.503, 3900100 / 1587.503), pixel (3541, 2456); with
    // 256-pixel tiles that is tile (13, 9), inside the level's limits.
    return {static_cast<int>(std::floor((v[0] + OriginX) / r)), static_cast<int>(std::floor((OriginY - v[1]) / r))};
}

internals::PointLatLng LKS94Projection::PixelToLatLng(int x, int y, const int& zoom) const
{
    const double r = Resolution(nearestLevel(zoom));
    // Undoes the origin and scale of LatLngToPixel. As that rounds down, a pixel maps back to its
    // north-west corner and not to the point it came from. The vector has no height, which
    // GeodeticToGeocentric then takes as 0.
    QVector<double> v{x * r - OriginX, OriginY - y * r};
    v = TransverseMercatorInverse(v);
    v = GeodeticToGeocentric(v, GRS80);
    v = GeocentricToGeodetic(v, WGS84);
    return {Clip(v[1], MinLatitude, MaxLatitude), Clip(v[0], MinLongitude, MaxLongitude)};
}

QVector<double> LKS94Projection::GeodeticToGeocentric(const QVector<double>& lonLatHeight, const Ellipsoid& e)
{
    const double h = lonLatHeight.size() == 3 && !std::isnan(lonLatHeight[2]) ? lonLatHeight[2] : 0.0;
    const double lambda = lonLatHeight[0] * kPi / 180;
    const double phi = lonLatHeight[1] * kPi / 180;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    // Radius of curvature in the prime vertical: the distance along the ellipsoid normal from the
    // surface to the polar axis.
    const double n = e.a / std::sqrt(1 - e.e2 * sinPhi * sinPhi);
    return {std::cos(lambda) * (cosPhi * (h + n)), cosPhi * (h + n) * std::sin(lambda),
            (n * e.oneMinusE2 + h) * sinPhi};
}

QVector<double> LKS94Projection::GeocentricToGeodetic(const QVector<double>& xyz, const Ellipsoid& e)
{
    const double x = xyz[0];
    const double y = xyz[1];
    const double z = xyz[2];

    double lambda = 0;
    double phi = 0;
    bool onAxis = false;
    if (x != 0) {
        lambda = std::atan2(y, x);
    } else if (y > 0) {
        lambda = kHalfPi;
    } else if (y < 0) {
        lambda = -kHalfPi;
    } else {
        // On the polar axis longitude is undefined and stays 0, and the latitude is fixed here as
        // a pole. The centre of the ellipsoid must return at once, since s0 below would be 0 and
        // divide 0 by 0; its result is already in degrees.
        onAxis = true;
        if (z > 0)
            phi = kHalfPi;
        else if (z < 0)
            phi = -kHalfPi;
        else
            return {0.0, 90.0, -e.b};
    }

    // Bowring's single step from the 1.0026 start value.
    const double w = std::sqrt(x * x + y * y);
    const double t0 = z * 1.0026;
    const double s0 = std::sqrt(t0 * t0 + w * w);
    const double sinB0 = t0 / s0;
    const double cosB0 = w / s0;
    const double t1 = z + e.bEp2 * sinB0 * sinB0 * sinB0;
    const double sum = w - e.aE2 * cosB0 * cosB0 * cosB0;
    const double s1 = std::sqrt(t1 * t1 + sum * sum);
    const double sinPhi1 = t1 / s1;
    const double cosPhi1 = sum / s1;
    const double rn = e.a / std::sqrt(1 - e.e2 * sinPhi1 * sinPhi1);

    // Near the poles the cosine form loses precision; the sine form takes over.
    constexpr double cos67p5 = 0.3826834323650898;
    double height;
    if (cosPhi1 >= cos67p5)
        height = w / cosPhi1 - rn;
    else if (cosPhi1 <= -cos67p5)
        height = w / -cosPhi1 - rn;
    else
        height = z / sinPhi1 - rn * e.oneMinusE2;

    // On the axis cosPhi1 is 0, so the latitude chosen above is kept instead of forming this
    // quotient.
    if (!onAxis)
        phi = std::atan(sinPhi1 / cosPhi1);
    return {lambda * kRadToDeg, phi * kRadToDeg, height};
}

QVector<double> LKS94Projection::TransverseMercatorForward(const QVector<double>& lonLatHeight)
{
    constexpr double es = 0.006694380022900792;
    const double e0 = SeriesE0(es);
    const double e1 = SeriesE1(es);
    const double e2 = SeriesE2(es);
    const double e3 = SeriesE3(es);
    const double ml0 = kAxis * MeridianArc(e0, e1, e2, e3, 0);
    const double esp = es / (1 - es);

    const double phi = lonLatHeight[1] * kDegToRad;
    // Wrapping keeps the difference from the central meridian small even when the longitude is
    // given a full turn away.
    const double dLambda = WrapLongitude(lonLatHeight[0] * kDegToRad - kCentralMeridian);
    double sinPhi;
    double cosPhi;
    SinCos(phi, sinPhi, cosPhi);

    const double a = dLambda * cosPhi;
    const double a2 = a * a;
    const double tanPhi = std::tan(phi);
    const double t = tanPhi * tanPhi;
    const double c = esp * cosPhi * cosPhi;
    const double n = kAxis / std::sqrt(1 - es * sinPhi * sinPhi);
    const double m = kAxis * MeridianArc(e0, e1, e2, e3, phi);

    // Series in a, the longitude difference scaled by the cosine of the latitude. On the 24 degree
    // meridian a is 0, so the easting is exactly the false easting, 500000, and the northing
    // reduces to the scaled meridian arc.
    const double easting =
        kScale * n * a * (1 + a2 / 6 * (1 - t + c + a2 / 20 * (5 - 18 * t + t * t + 72 * c - 58 * esp)))
        + kFalseEasting;
    const double northing =
        kScale
        * (m - ml0
           + n * tanPhi
                 * (a2 * (0.5 + a2 / 24 * (5 - t + 9 * c + 4 * c * c + a2 / 30 * (61 - 58 * t + t * t + 600 * c - 330 * esp)))));

    QVector<double> out{easting, northing};
    if (lonLatHeight.size() > 2)
        out.append(lonLatHeight[2]);
    return out;
}

QVector<double> LKS94Projection::TransverseMercatorInverse(const QVector<double>& eastNorthHeight, QString* error)
{
    constexpr double es = 0.006694380022900681;
    const double e0 = SeriesE0(es);
    const double e1 = SeriesE1(es);
    const double e2 = SeriesE2(es);
    const double e3 = SeriesE3(es);
    const double ml0 = MeridianArc(e0, e1, e2, e3, 0);
    const double easting = eastNorthHeight[0];
    const double northing = eastNorthHeight[1];
    // The meridian arc belonging to this northing, with the scale removed and expressed in
    // semi-major axes.
    const double con = (northing / kScale + ml0 * kAxis) / kAxis;

    double phi = con;
    bool converged = false;
    // The arc series cannot be solved for phi directly, so phi is put back into it until it
    // settles. Each correction is applied before it is tested; the limit of 1e-10 radians is about
    // 0.6 mm on the ground. After seven passes the last estimate is used as it is.
    for (int i = 0; i < 7 && !converged; ++i) {
        const double delta = (con + e1 * std::sin(2 * phi) - e2 * std::sin(4 * phi) + e3 * std::sin(6 * phi)) / e0 - phi;
        phi += delta;
        converged = std::fabs(delta) <= 1e-10;
    }
    // Without an error pointer, as in the call from PixelToLatLng, a failure to converge goes
    // unreported.
    if (!converged && error)
        *error = QStringLiteral("Latitude failed to converge");

    double lng;
    double lat;
    // At or beyond a pole the tangent and the division by cosPhi are unusable, so the other branch
    // returns the pole on the northing's side and the central meridian, directly in degrees.
    if (std::fabs(phi) < kHalfPi) {
        double sinPhi;
        double cosPhi;
        SinCos(phi, sinPhi, cosPhi);
        const double tanPhi = std::tan(phi);
        const double conP = 1 - es * sinPhi * sinPhi;
        const double n = kAxis / std::sqrt(conP);
        // Distance from the central meridian in units of the curvature radius. Easting 500000
        // gives d = 0, hence longitude 24 and latitude phi; the series below correct for points to
        // either side.
        const double d = (easting - kFalseEasting) / (kScale * n);
        const double d2 = d * d;
        const double esp = es / (1 - es);
        const double c = esp * cosPhi * cosPhi;
        const double t = tanPhi * tanPhi;
        const double r = kAxis * (1 - es) / (conP * std::sqrt(conP));

        lng = WrapLongitude(
            kCentralMeridian
            + d * (1 - d2 / 6 * (1 + 2 * t + c - d2 / 20 * (5 - 2 * c + 28 * t - 3 * c * c + 8 * esp + 24 * t * t)))
                  / cosPhi);
        lat = phi
              - (n * tanPhi / r) * d2
                    * (0.5 - d2 / 24 * (5 + 3 * t + 10 * c - 4 * c * c - 9 * esp
                                        - d2 / 30 * (61 + 90 * t + 298 * c + 45 * t * t - 252 * esp - 3 * c * c)));
        lng *= kRadToDeg;
        lat *= kRadToDeg;
    } else {
        lat = 90 * Sign(northing);
        lng = kCentralMeridian * kRadToDeg;
    }

    QVector<double> out{lng, lat};
    if (eastNorthHeight.size() > 2)
        out.append(eastNorthHeight[2]);
    return out;
}

}  // namespace projections
