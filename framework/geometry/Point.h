#pragma once
// Plain point values shared by the frame, map and camera interfaces and the
// 3D view. They enforce no invariants: a Point3d is as often a position as a
// (longitude, latitude, altitude) or (pitch, yaw, roll) triple.

template <typename T>
struct Point2_ {
    T x{};
    T y{};

    constexpr Point2_() = default;
    constexpr Point2_(T x_, T y_) : x(x_), y(y_) {}

    constexpr bool operator==(const Point2_& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point2_& o) const { return !(*this == o); }
};

template <typename T>
struct Point3_ {
    T x{};
    T y{};
    T z{};

    constexpr Point3_() = default;
    constexpr Point3_(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    constexpr bool operator==(const Point3_& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Point3_& o) const { return !(*this == o); }

    constexpr Point3_ operator+(const Point3_& o) const { return {T(x + o.x), T(y + o.y), T(z + o.z)}; }
    constexpr Point3_ operator-(const Point3_& o) const { return {T(x - o.x), T(y - o.y), T(z - o.z)}; }
    constexpr Point3_ operator*(T s) const { return {T(x * s), T(y * s), T(z * s)}; }
};

using Point2d = Point2_<double>;
using Point3d = Point3_<double>;
