#pragma once

#include "map/core/Point.h"

#include <QByteArray>
#include <QCache>
#include <QPixmap>

namespace mapcontrol {

// Decoded tile layers, kept so that a repaint draws pixmaps instead of
// decoding every visible tile again. An entry is found by tile position,
// zoom and layer, and used only while its bytes are still those the table
// holds: a tile replaced by a loader thread (another map type, a fresh
// fetch) is decoded anew. Least recently used entries go first once the
// decoded pixels exceed the capacity; a paint that needs more than that
// raises it, so one view never evicts its own tiles. GUI thread only, as
// pixmaps are.
class TilePixmapCache {
public:
    explicit TilePixmapCache(qint64 capacityBytes = kDefaultCapacity);

    // The decoded layer; a null pixmap when the bytes are no picture.
    QPixmap Pixmap(const core::Point& pos, int zoom, int layer, const QByteArray& bytes);

    // Bounds of one paint: the cache grows to keep twice what it used.
    void BeginPaint();
    void EndPaint();

    void Clear();
    int Count() const;
    qint64 Capacity() const;
    // Layers decoded since the cache was made.
    int Decodes() const { return decodes_; }

    static constexpr qint64 kDefaultCapacity = 48LL * 1024 * 1024;

private:
    struct Key {
        int x;
        int y;
        int zoom;
        int layer;
        friend bool operator==(const Key& a, const Key& b)
        {
            return a.x == b.x && a.y == b.y && a.zoom == b.zoom && a.layer == b.layer;
        }
        friend uint qHash(const Key& k, uint seed = 0) noexcept
        {
            return ::qHash(k.x, seed) ^ ::qHash(k.y * 31 + k.zoom * 131 + k.layer * 17, seed);
        }
    };
    struct Entry {
        QByteArray bytes;
        QPixmap pixmap;
    };

    static int CostOf(const QPixmap& pixmap);

    QCache<Key, Entry> entries_;
    qint64 baseCapacity_;
    qint64 paintCost_ = 0;
    int decodes_ = 0;
};

}  // namespace mapcontrol
