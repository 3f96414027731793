#pragma once
// The world image the mosaic's tiles cut: Web Mercator pixels at a zoom level
// (256 x 2^zoom a side), drawn either on plain WGS-84 or in the China-offset
// system (GCJ-02) of the map services that use it. Positions are continuous:
// pixel (x, y) covers [x, x + 1) x [y, y + 1), its centre is (x + 0.5,
// y + 0.5), as the tile services number them. Both directions are exact, the
// offset's inverse included, so a tile pixel shows the ground that lies there.

namespace orvanesdk {

struct LatLng {
    double lat = 0;
    double lng = 0;
};

struct WorldPixel {
    double x = 0;
    double y = 0;

    WorldPixel operator+(const WorldPixel& o) const { return {x + o.x, y + o.y}; }
    WorldPixel operator*(double s) const { return {x * s, y * s}; }
};

class TileGrid {
public:
    explicit TileGrid(bool chinaOffset) : chinaOffset_(chinaOffset) {}

    bool chinaOffset() const { return chinaOffset_; }
    WorldPixel toPixel(const LatLng& wgs, int zoom) const;
    LatLng toLatLng(const WorldPixel& pixel, int zoom) const;

    // Plain Web Mercator, the frame of exported images and their world files.
    static WorldPixel mercatorPixel(const LatLng& point, int zoom);
    static LatLng mercatorLatLng(const WorldPixel& pixel, int zoom);
    // Metres of Web Mercator per pixel (at the equator) at a zoom level.
    static double metresPerPixel(int zoom);
    // Web Mercator metres of the world image's left and top edges.
    static constexpr double kHalfWorldMetres = 20037508.342789244;

private:
    bool chinaOffset_;
};

}  // namespace orvanesdk
