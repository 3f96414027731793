#pragma once
// Positions on the WGS-84 ellipsoid and the east-north-up frame the engine
// places its frames in.

#include "framework/geometry/Point.h"

namespace orvanesdk {

// Latitude and longitude in degrees, height in metres above the ellipsoid.
struct Geodetic {
    double lat = 0;
    double lng = 0;
    double height = 0;
};

Point3d ecefFromGeodetic(const Geodetic& g);
Geodetic geodeticFromEcef(const Point3d& ecef);

// East, north and up metres from one origin on the ellipsoid.
class LocalFrame {
public:
    explicit LocalFrame(const Geodetic& origin);

    Point3d toEnu(const Geodetic& g) const;
    Geodetic toGeodetic(const Point3d& enu) const;

private:
    Point3d origin_;
    // Rows: the east, north and up axes in earth-centred coordinates.
    Point3d east_, north_, up_;
};

}  // namespace orvanesdk
