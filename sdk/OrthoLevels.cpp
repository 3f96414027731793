#include "sdk/OrthoLevels.h"

#include <algorithm>

namespace orvanesdk {
namespace {

// How often a side of `full` pixels was halved to become `reduced`, each
// halving rounding either way; 0 when it was not.
int halvings(std::uint32_t full, std::uint32_t reduced)
{
    for (int shift = 1; shift < 32; ++shift) {
        const std::uint64_t down = std::uint64_t(full) >> shift;
        const std::uint64_t up = ((std::uint64_t(full) - 1) >> shift) + 1;
        if (reduced == up || (reduced == down && down > 0))
            return shift;
        if (up < reduced)
            break;
    }
    return 0;
}

// The current directory's size and pieces; false when it states no size.
bool describe(TIFF* tif, OrthoLevel& level)
{
    level.directory = TIFFCurrentDirOffset(tif);
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &level.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &level.height) || level.width == 0 || level.height == 0)
        return false;
    level.tiled = TIFFIsTiled(tif);
    if (level.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &level.pieceWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &level.pieceHeight);
    } else {
        level.pieceWidth = level.width;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &level.pieceHeight);
        level.pieceHeight = std::min(level.pieceHeight, level.height);
    }
    return true;
}

// The current directory as a reduced copy of `full`, when it is one.
void addReduced(TIFF* tif, const OrthoLevel& full, std::vector<OrthoLevel>& levels)
{
    std::uint32_t kind = 0;
    std::uint16_t photometric = 0;
    TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &kind);
    if (!(kind & FILETYPE_REDUCEDIMAGE) || (kind & FILETYPE_MASK) ||
        (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) && photometric == PHOTOMETRIC_MASK))
        return;
    OrthoLevel level;
    char why[1024];
    if (!describe(tif, level) || level.pieceWidth == 0 || level.pieceHeight == 0 || !TIFFRGBAImageOK(tif, why))
        return;
    level.shift = halvings(full.width, level.width);
    if (level.shift > 0 && level.shift == halvings(full.height, level.height))
        levels.push_back(level);
}

}  // namespace

std::vector<OrthoLevel> orthoLevels(TIFF* tif)
{
    OrthoLevel full;
    if (!describe(tif, full))
        return {};
    std::vector<OrthoLevel> levels{full};
    // The first directory's SubIFDs, taken before another directory is read.
    std::vector<std::uint64_t> subDirectories;
    std::uint16_t count = 0;
    std::uint64_t* offsets = nullptr;
    if (TIFFGetField(tif, TIFFTAG_SUBIFD, &count, &offsets) && offsets)
        subDirectories.assign(offsets, offsets + count);

    int looked = 1;
    for (; looked < kMaxOrthoDirectories && TIFFReadDirectory(tif); ++looked)
        addReduced(tif, full, levels);
    for (const std::uint64_t offset : subDirectories) {
        if (looked++ >= kMaxOrthoDirectories)
            break;
        if (TIFFSetSubDirectory(tif, offset))
            addReduced(tif, full, levels);
    }
    return levels;
}

const OrthoLevel& levelFor(const std::vector<OrthoLevel>& levels, int shift)
{
    const OrthoLevel* best = &levels.front();
    for (const OrthoLevel& level : levels)
        if (level.shift <= shift && level.shift > best->shift)
            best = &level;
    return *best;
}

}  // namespace orvanesdk
