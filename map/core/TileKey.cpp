#include "map/core/TileKey.h"

#include <cstdint>

namespace core {

QString TileKey::ToText() const
{
    return QStringLiteral("%1 at zoom %2, pos:%3,%4").arg(type_).arg(zoom_).arg(pos_.X).arg(pos_.Y);
}

// Packs the key into 64 bits (zoom, type, X and Y at bits 54, 36, 18 and 0,
// overlapping and wrapping) and folds them as Qt's 64-bit hash does.
uint qHash(const TileKey& key, uint seed) noexcept
{
    const std::uint64_t k = (static_cast<std::uint64_t>(static_cast<std::int64_t>(key.GetZoom())) << 54)
                            + (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.GetType())) << 36)
                            + (static_cast<std::uint64_t>(static_cast<std::int64_t>(key.GetPos().X)) << 18)
                            + static_cast<std::uint64_t>(static_cast<std::int64_t>(key.GetPos().Y));
    return static_cast<uint>((k ^ (k >> 31)) & 0xFFFFFFFFu) ^ seed;
}

}  // namespace core
