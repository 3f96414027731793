/*
 * Adds, subtracts and compares extents component by component, so that points can be shifted by
 * them.
 */
#pragma once

namespace internals {

// An extent in degrees of latitude and longitude.
struct SpanLatLng {
    double LatSpan = 0;
    double LngSpan = 0;

    static const SpanLatLng Empty;

    constexpr SpanLatLng() = default;
    constexpr SpanLatLng(double latSpan, double lngSpan) : LatSpan(latSpan), LngSpan(lngSpan) {}
};

constexpr SpanLatLng operator+(const SpanLatLng& a, const SpanLatLng& b)
{
    return {a.LatSpan + b.LatSpan, a.LngSpan + b.LngSpan};
}
// Nothing is clamped, so a component can turn negative: {1, 2} minus {3, 1} gives {-2, 1}.
constexpr SpanLatLng operator-(const SpanLatLng& a, const SpanLatLng& b)
{
    return {a.LatSpan - b.LatSpan, a.LngSpan - b.LngSpan};
}
// Compares exactly, without a tolerance for rounding.
constexpr bool operator==(const SpanLatLng& a, const SpanLatLng& b)
{
    return a.LatSpan == b.LatSpan && a.LngSpan == b.LngSpan;
}
constexpr bool operator!=(const SpanLatLng& a, const SpanLatLng& b) { return !(a == b); }

}  // namespace internals
