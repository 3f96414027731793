#pragma once

#include "map/internals/SpanLatLng.h"

namespace internals {

// A WGS-84 position in degrees. Only a default-made point is empty; the
// flag takes no part in comparisons.
struct PointLatLng {
    double Lat = 0;
    double Lng = 0;
    bool empty = true;

    static const PointLatLng Empty;

    constexpr PointLatLng() = default;
    constexpr PointLatLng(double lat, double lng) : Lat(lat), Lng(lng), empty(false) {}
};

constexpr bool operator==(const PointLatLng& a, const PointLatLng& b) { return a.Lat == b.Lat && a.Lng == b.Lng; }
constexpr bool operator!=(const PointLatLng& a, const PointLatLng& b) { return !(a == b); }

// Latitude first, then longitude.
constexpr bool operator<(const PointLatLng& a, const PointLatLng& b)
{
    return a.Lat < b.Lat || (a.Lat == b.Lat && a.Lng < b.Lng);
}
constexpr bool operator>(const PointLatLng& a, const PointLatLng& b)
{
    return a.Lat > b.Lat || (a.Lat == b.Lat && a.Lng > b.Lng);
}

// A span grows south and east, the way a rectangle extends from its
// north-west corner.
constexpr PointLatLng operator+(const PointLatLng& p, const SpanLatLng& s)
{
    return {p.Lat - s.LatSpan, p.Lng + s.LngSpan};
}
constexpr PointLatLng operator-(const PointLatLng& p, const SpanLatLng& s)
{
    return {p.Lat + s.LatSpan, p.Lng - s.LngSpan};
}

}  // namespace internals
