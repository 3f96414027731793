#pragma once
// An ortho image shown at 1/2^shift of its resolution, built from the pieces
// (strips or tiles) the TIFF library decodes, without ever holding the
// image whole: each shown pixel is the area mean of the source pixels it
// covers, so that a reduced ortho looks as the full one seen from afar.
// The boxes of source pixels are laid on the shown grid, which may begin
// inside a box (an offset), so that an image whose first pixel lies at an
// odd place of the world keeps its exact place when reduced. The sums are
// its own, not libswscale's area scaling as for kept pictures, because the
// image is never whole here and the boxes follow the world's grid.
//
// Pieces come top to bottom, those of one row of tiles left to right; only
// the shown rows that the current row of pieces touches are summed at a
// time. A piece out of that order, or one missing, would leave sums
// unwritten or be summed past the rows held: it is refused instead.

#include "framework/image/TiffPieces.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace orvanesdk {

class PieceReducer {
public:
    // The source is width x height pixels; its pixel (x, y) falls into the
    // shown pixel ((x + offsetX) >> shift, (y + offsetY) >> shift); offsets
    // are below 2^shift. pieceHeight: the most rows a piece has.
    PieceReducer(std::uint32_t width, std::uint32_t height, int shift, std::uint32_t offsetX,
                 std::uint32_t offsetY, std::uint32_t pieceHeight);

    // The shown size of a source size along one axis.
    static std::uint32_t shownSide(std::uint32_t side, int shift, std::uint32_t offset);
    // Bytes of sums held at a time, beside the shown image.
    static std::uint64_t sumBytes(std::uint32_t shownWidth, int shift, std::uint32_t pieceHeight);

    // Null when there was no memory for it or for the sums.
    const QImage& image() const { return image_; }

    // The next piece of the source; false, leaving it out, when it is not
    // the one that follows the pieces added before.
    bool add(const Tarnel::TiffPiece& piece);
    // Every piece has been added: the shown rows still open are written.
    // False when some rows of the source never came.
    bool finish();

private:
    // Every piece above source row y has been added: the shown rows they
    // complete are written.
    void finishAbove(std::uint32_t y);
    std::uint32_t boxCount(std::uint32_t shown, std::uint32_t offset, std::uint32_t side) const;
    bool follows(const Tarnel::TiffPieceArea& area) const;

    const std::uint32_t width_, height_;
    const int shift_;
    const std::uint32_t offsetX_, offsetY_;
    const std::uint32_t pieceHeight_;
    // The row of pieces being added: its first source row, its rows, and
    // the column the next piece of it begins at (width_ once it is whole).
    std::uint32_t pieceRowTop_ = 0, pieceRowRows_ = 0, nextColumn_;
    QImage image_;
    // Red, green, blue and alpha sums of the shown rows from firstRow_ on.
    std::vector<std::uint32_t> sums_;
    std::uint32_t sumRows_ = 0;
    std::uint32_t firstRow_ = 0;
};

}  // namespace orvanesdk
