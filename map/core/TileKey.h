#pragma once

#include "map/core/Point.h"

#include <QString>

namespace core {

// One tile image of one layer: layer type, tile position and zoom level.
// The empty flag of the position takes no part in comparisons.
class TileKey {
public:
    TileKey(int type, const Point& pos, int zoom) : type_(type), pos_(pos), zoom_(zoom) {}

    int GetType() const { return type_; }
    void SetType(int type) { type_ = type; }
    Point GetPos() const { return pos_; }
    void SetPos(const Point& pos) { pos_ = pos; }
    int GetZoom() const { return zoom_; }
    void SetZoom(int zoom) { zoom_ = zoom; }

    QString ToText() const;

    bool operator==(const TileKey& other) const
    {
        return pos_ == other.pos_ && zoom_ == other.zoom_ && type_ == other.type_;
    }
    bool operator!=(const TileKey& other) const { return !(*this == other); }

private:
    int type_;
    Point pos_;
    int zoom_;
};

uint qHash(const TileKey& key, uint seed = 0) noexcept;

}  // namespace core
