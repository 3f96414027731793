#include "sdk/OrthoLevels.h"

namespace orvanesdk {
namespace {

using Tarnel::TiffLayout;
using Tarnel::TiffPieces;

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
bool describe(const TiffPieces& file, OrthoLevel& level)
{
    const std::optional<TiffLayout> layout = file.layout();
    if (!layout)
        return false;
    level.directory = TIFFCurrentDirOffset(file.tiff());
    level.layout = *layout;
    return true;
}

// The current directory as a reduced copy of `full`, when it is one.
void addReduced(const TiffPieces& file, const OrthoLevel& full, std::vector<OrthoLevel>& levels)
{
    TIFF* tif = file.tiff();
    std::uint32_t kind = 0;
    std::uint16_t photometric = 0;
    TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &kind);
    if (!(kind & FILETYPE_REDUCEDIMAGE) || (kind & FILETYPE_MASK) ||
        (TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) && photometric == PHOTOMETRIC_MASK))
        return;
    OrthoLevel level;
    char why[1024];
    if (!describe(file, level) || level.layout.pieceWidth == 0 || level.layout.pieceHeight == 0 ||
        !TIFFRGBAImageOK(tif, why))
        return;
    level.shift = halvings(full.layout.width, level.layout.width);
    if (level.shift > 0 && level.shift == halvings(full.layout.height, level.layout.height))
        levels.push_back(level);
}

}  // namespace

std::vector<OrthoLevel> orthoLevels(TiffPieces& file)
{
    OrthoLevel full;
    if (!describe(file, full))
        return {};
    std::vector<OrthoLevel> levels{full};
    TIFF* tif = file.tiff();
    // The first directory's SubIFDs, taken before another directory is read.
    std::vector<std::uint64_t> subDirectories;
    std::uint16_t count = 0;
    std::uint64_t* offsets = nullptr;
    if (TIFFGetField(tif, TIFFTAG_SUBIFD, &count, &offsets) && offsets)
        subDirectories.assign(offsets, offsets + count);

    int looked = 1;
    for (; looked < kMaxOrthoDirectories && TIFFReadDirectory(tif); ++looked)
        addReduced(file, full, levels);
    for (const std::uint64_t offset : subDirectories) {
        if (looked++ >= kMaxOrthoDirectories)
            break;
        if (TIFFSetSubDirectory(tif, offset))
            addReduced(file, full, levels);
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
