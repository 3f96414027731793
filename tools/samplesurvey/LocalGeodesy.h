#pragma once
// Metres east and north of a survey's centre as WGS-84 latitude and
// longitude. A survey spans a few hundred metres, where the tangent plane
// with the ellipsoid's local radii is good to a few millimetres.

namespace samplesurvey {

struct LatLon {
    double latitude = 0;
    double longitude = 0;
};

class LocalGeodesy {
public:
    LocalGeodesy(double latitude, double longitude);

    LatLon toLatLon(double east, double north) const;

private:
    double latitude_, longitude_;
    double metresPerDegreeNorth_, metresPerDegreeEast_;
};

}  // namespace samplesurvey
