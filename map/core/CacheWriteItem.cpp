/*
 * Carries one tile with its key; two items are equal only when type, zoom, position and image
 * bytes agree.
 */
#include "map/core/CacheWriteItem.h"

namespace core {

CacheWriteItem::CacheWriteItem(int type, const Point& pos, const QByteArray& image, int zoom)
    : type_(type), pos_(pos), image_(image), zoom_(zoom)
{
}

bool CacheWriteItem::operator==(const CacheWriteItem& other) const
{
    return type_ == other.type_ && zoom_ == other.zoom_ && pos_ == other.pos_ && image_ == other.image_;
}

}  // namespace core
