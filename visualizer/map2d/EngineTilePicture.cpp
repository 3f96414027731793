#include "visualizer/map2d/EngineTilePicture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kGrey = 0;
constexpr int kThreeChannels = 16;
constexpr int kFourChannels = 24;

// Premultiplied ARGB wants colour 0 where alpha is 0; with alpha 255 the
// pixel is its own premultiplied value. Every tile in view is converted
// again after each change of the mosaic, so four pixels go at a time where
// the processor allows.
void copyFourChannels(const unsigned char* source, std::uint32_t* target, std::size_t pixels)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= pixels; i += 4) {
        const __m128i pixel = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * i));
        const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(pixel, 24), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                         _mm_andnot_si128(transparent, _mm_or_si128(pixel, opaque)));
    }
#endif
    for (; i < pixels; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, source + 4 * i, 4);
        target[i] = (pixel >> 24) ? (pixel | 0xFF000000u) : 0u;
    }
}

void copyThreeChannels(const unsigned char* source, std::uint32_t* target, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = source + 3 * i;
        target[i] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
}

void copyGrey(const unsigned char* source, std::uint32_t* target, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i)
        target[i] = 0xFF000000u | (std::uint32_t(source[i]) * 0x010101u);
}

}  // namespace

bool engineTilePicture(const Tarnel::GImage& tile, QImage& picture)
{
    if (tile.empty() || tile.cols <= 0 || tile.rows <= 0)
        return false;
    if (tile.type != kFourChannels && tile.type != kThreeChannels && tile.type != kGrey)
        return false;
    if (picture.width() != tile.cols || picture.height() != tile.rows ||
        picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = QImage(tile.cols, tile.rows, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return false;

    const std::size_t pixels = std::size_t(tile.cols) * std::size_t(tile.rows);
    // A fresh QImage has no row padding at 32 bits a pixel.
    auto* target = reinterpret_cast<std::uint32_t*>(picture.bits());
    if (tile.type == kFourChannels)
        copyFourChannels(tile.data, target, pixels);
    else if (tile.type == kThreeChannels)
        copyThreeChannels(tile.data, target, pixels);
    else
        copyGrey(tile.data, target, pixels);
    return true;
}
