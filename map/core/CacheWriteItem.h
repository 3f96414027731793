/*
 * Bundles a tile's image with the map type, position and zoom it belongs to. The getters return
 * copies, so changing a returned value leaves the item untouched; the zoom alone has no setter and
 * comes from the constructor.
 */
#pragma once

#include "map/core/Point.h"

#include <QByteArray>

namespace core {

// One fetched tile waiting for the database writer.
class CacheWriteItem {
public:
    CacheWriteItem(int type, const Point& pos, const QByteArray& image, int zoom);

    QByteArray GetImage() const { return image_; }
    void SetImage(const QByteArray& image) { image_ = image; }
    int GetMapType() const { return type_; }
    void SetMapType(int type) { type_ = type; }
    Point GetPosition() const { return pos_; }
    void SetPosition(const Point& pos) { pos_ = pos; }
    int GetZoom() const { return zoom_; }

    bool operator==(const CacheWriteItem& other) const;

private:
    int type_;
    Point pos_;
    QByteArray image_;
    int zoom_;
};

}  // namespace core
