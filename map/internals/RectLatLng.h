#pragma once

#include <QtGlobal>

namespace internals {

// A geographic rectangle from its west edge and north latitude, extending
// east by WidthLng and south by HeightLat.
struct RectLatLng {
    double Lng = 0;
    double Lat = 0;
    double WidthLng = 0;
    double HeightLat = 0;
    bool empty = true;

    static const RectLatLng Empty;

    constexpr RectLatLng() = default;
    constexpr RectLatLng(double lng, double lat, double widthLng, double heightLat)
        : Lng(lng), Lat(lat), WidthLng(widthLng), HeightLat(heightLat), empty(false)
    {
    }
};

constexpr bool operator==(const RectLatLng& a, const RectLatLng& b)
{
    return a.Lng == b.Lng && a.Lat == b.Lat && a.WidthLng == b.WidthLng && a.HeightLat == b.HeightLat;
}
constexpr bool operator!=(const RectLatLng& a, const RectLatLng& b) { return !(a == b); }

uint qHash(const RectLatLng& r, uint seed = 0) noexcept;

}  // namespace internals
