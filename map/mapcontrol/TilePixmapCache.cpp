#include "map/mapcontrol/TilePixmapCache.h"

#include "map/core/TileImage.h"

#include <algorithm>
#include <limits>

namespace mapcontrol {

namespace {

int clampCost(qint64 cost)
{
    return static_cast<int>(std::min<qint64>(cost, std::numeric_limits<int>::max()));
}

}  // namespace

TilePixmapCache::TilePixmapCache(qint64 capacityBytes)
    : entries_(clampCost(capacityBytes)), baseCapacity_(capacityBytes)
{
}

int TilePixmapCache::CostOf(const QPixmap& pixmap)
{
    // A picture that did not decode still takes a slot, so that bad bytes
    // are not decoded again at every paint either.
    return std::max(1, clampCost(qint64(pixmap.width()) * pixmap.height() * 4));
}

QPixmap TilePixmapCache::Pixmap(const core::Point& pos, int zoom, int layer, const QByteArray& bytes)
{
    const Key key{pos.X, pos.Y, zoom, layer};
    if (Entry* entry = entries_.object(key)) {
        // Bytes shared with the table's copy compare by address; a tile
        // fetched again compares by content once, then shares too.
        const bool same = entry->bytes.constData() == bytes.constData() && entry->bytes.size() == bytes.size();
        if (same || entry->bytes == bytes) {
            entry->bytes = bytes;
            paintCost_ += CostOf(entry->pixmap);
            return entry->pixmap;
        }
    }
    const QPixmap pixmap = core::PixmapFromTileBytes(bytes);
    ++decodes_;
    const int cost = CostOf(pixmap);
    paintCost_ += cost;
    entries_.insert(key, new Entry{bytes, pixmap}, cost);
    return pixmap;
}

void TilePixmapCache::BeginPaint()
{
    paintCost_ = 0;
}

void TilePixmapCache::EndPaint()
{
    entries_.setMaxCost(clampCost(std::max(baseCapacity_, 2 * paintCost_)));
}

void TilePixmapCache::Clear()
{
    entries_.clear();
}

int TilePixmapCache::Count() const
{
    return entries_.count();
}

qint64 TilePixmapCache::Capacity() const
{
    return entries_.maxCost();
}

}  // namespace mapcontrol
