/*
 * Scales an image down by summing source pixels into boxes of 2^shift a side and writing a shown
 * row once no later piece can add to it. A piece that is next in order first completes the shown
 * rows lying wholly above it, then has its own pixels summed; finishing writes the rows left after
 * the last piece. The sums are a window of shown rows that starts at firstRow_ and slides down the
 * image. With a shift of 0 no sums are kept and pixels go straight to the image.
 */
#include "sdk/PieceReducer.h"

#include <tiffio.h>

#include <algorithm>
#include <new>

namespace orvanesdk {
namespace {

// The shown pixel of summed pixels with alpha multiplied in: their mean
// colour, weighted by how much each one covers, and their mean cover.
QRgb shownPixel(std::uint64_t red, std::uint64_t green, std::uint64_t blue, std::uint64_t alpha,
                std::uint64_t count)
{
    if (alpha == 0)
        return 0;
    // Dividing by alpha undoes the multiplication, so clear pixels do not darken the colour. One
    // opaque red and one clear pixel sum to red 255 and alpha 255, count 2: the result is red 255
    // with alpha (255 + 1) / 2 = 128.
    const auto colour = [alpha](std::uint64_t sum) { return int((sum * 255 + alpha / 2) / alpha); };
    return qRgba(colour(red), colour(green), colour(blue), int((alpha + count / 2) / count));
}

}  // namespace

PieceReducer::PieceReducer(std::uint32_t width, std::uint32_t height, int shift, std::uint32_t offsetX,
                           std::uint32_t offsetY, std::uint32_t pieceHeight)
    : width_(width), height_(height), shift_(shift), offsetX_(offsetX), offsetY_(offsetY), pieceHeight_(pieceHeight),
      nextColumn_(width),
      image_(int(shownSide(width, shift, offsetX)), int(shownSide(height, shift, offsetY)), QImage::Format_ARGB32)
{
    if (shift_ == 0 || image_.isNull())
        return;
    // A piece that begins inside a box touches one shown row more than its height suggests: 256
    // rows at shift 2 can touch 63 + 2 = 65.
    sumRows_ = ((pieceHeight - 1) >> shift_) + 2;
    try {
        sums_.assign(std::size_t(sumRows_) * std::size_t(image_.width()) * 4, 0);
    } catch (const std::bad_alloc&) {
        // A null image is the mark of failure that add and finish test.
        image_ = QImage();
    }
}

std::uint32_t PieceReducer::shownSide(std::uint32_t side, int shift, std::uint32_t offset)
{
    // The shown index of the last source pixel, plus one: side 10, shift 2 and offset 3 give (12
    // >> 2) + 1 = 4. The sum is made in 64 bits so that it can not wrap.
    return std::uint32_t(((std::uint64_t(side) + offset - 1) >> shift) + 1);
}

std::uint64_t PieceReducer::sumBytes(std::uint32_t shownWidth, int shift, std::uint32_t pieceHeight)
{
    if (shift == 0)
        return 0;
    // The row count must stay the same as the one the constructor allocates.
    return ((std::uint64_t(pieceHeight - 1) >> shift) + 2) * shownWidth * 4 * sizeof(std::uint32_t);
}

std::uint32_t PieceReducer::boxCount(std::uint32_t shown, std::uint32_t offset, std::uint32_t side) const
{
    // Boxes at the edges are cut to the source. With side 10, shift 2 and offset 3 the four boxes
    // hold 1, 4, 4 and 1 pixels.
    const std::int64_t first = std::max<std::int64_t>(0, (std::int64_t(shown) << shift_) - offset);
    const std::int64_t end = std::min<std::int64_t>(side, (std::int64_t(shown + 1) << shift_) - offset);
    return std::uint32_t(end - first);
}

bool PieceReducer::follows(const Tarnel::TiffPieceArea& area) const
{
    // Subtracting from the size avoids an overflow of x + columns. An x or y beyond the image
    // wraps here, but then fails the position checks below.
    if (area.columns == 0 || area.rows == 0 || area.rows > pieceHeight_ || area.columns > width_ - area.x ||
        area.rows > height_ - area.y)
        return false;
    // Within a row of pieces, all must share its top and its height. At the start nextColumn_
    // equals width_ and the other two are 0, so the first piece has to lie at (0, 0).
    if (nextColumn_ < width_)
        return area.y == pieceRowTop_ && area.x == nextColumn_ && area.rows == pieceRowRows_;
    return area.x == 0 && area.y == pieceRowTop_ + pieceRowRows_;
}

bool PieceReducer::add(const Tarnel::TiffPiece& piece)
{
    if (image_.isNull() || !follows(piece.area))
        return false;
    const std::uint32_t x = piece.area.x, y = piece.area.y;
    pieceRowTop_ = y;
    pieceRowRows_ = piece.area.rows;
    nextColumn_ = x + piece.area.columns;
    // A piece of a new row of pieces: those above are all in.
    finishAbove(y);
    for (std::uint32_t r = 0; r < piece.area.rows; ++r) {
        const std::uint32_t* in = piece.row(r);
        if (shift_ == 0) {
            auto* out = reinterpret_cast<QRgb*>(image_.scanLine(int(y + r))) + x;
            // Even at full size the pixel goes through shownPixel, because its colours come
            // multiplied by alpha and the image's format wants them plain.
            for (std::uint32_t c = 0; c < piece.area.columns; ++c)
                out[c] = shownPixel(TIFFGetR(in[c]), TIFFGetG(in[c]), TIFFGetB(in[c]), TIFFGetA(in[c]), 1);
            continue;
        }
        // finishAbove has just moved the window so that the piece's first row falls into its row
        // 0; the rest fit in sumRows_ because follows has limited the piece's height.
        const std::uint32_t row = ((y + r + offsetY_) >> shift_) - firstRow_;
        std::uint32_t* sums = sums_.data() + std::size_t(row) * std::size_t(image_.width()) * 4;
        for (std::uint32_t c = 0; c < piece.area.columns; ++c) {
            // A 32-bit sum holds a full box of 255s up to shift 12: 255 * 2^24 is just below 2^32.
            std::uint32_t* sum = sums + std::size_t((x + c + offsetX_) >> shift_) * 4;
            sum[0] += TIFFGetR(in[c]);
            sum[1] += TIFFGetG(in[c]);
            sum[2] += TIFFGetB(in[c]);
            sum[3] += TIFFGetA(in[c]);
        }
    }
    return true;
}

bool PieceReducer::finish()
{
    if (image_.isNull() || nextColumn_ != width_ || pieceRowTop_ + pieceRowRows_ != height_)
        return false;
    finishAbove(height_);
    return true;
}

void PieceReducer::finishAbove(std::uint32_t y)
{
    if (shift_ == 0)
        return;
    // The box holding source row y is still open, so it is not counted: at shift 2 without offset,
    // y = 6 completes row 0 alone. At the bottom the last box counts as done even when the edge
    // cuts it.
    const std::uint32_t done = y >= height_ ? std::uint32_t(image_.height()) : (y + offsetY_) >> shift_;
    if (done <= firstRow_)
        return;
    const std::size_t rowValues = std::size_t(image_.width()) * 4;
    for (std::uint32_t shown = firstRow_; shown < done; ++shown) {
        const std::uint32_t* sum = sums_.data() + std::size_t(shown - firstRow_) * rowValues;
        const std::uint32_t rows = boxCount(shown, offsetY_, height_);
        auto* out = reinterpret_cast<QRgb*>(image_.scanLine(int(shown)));
        // The divisor is the number of source pixels really in the box, so boxes cut by an edge do
        // not fade.
        for (int column = 0; column < image_.width(); ++column, sum += 4)
            out[column] = shownPixel(sum[0], sum[1], sum[2], sum[3],
                                     std::uint64_t(rows) * boxCount(std::uint32_t(column), offsetX_, width_));
    }
    // The rows still open move to the front.
    const std::size_t finished = std::size_t(done - firstRow_) * rowValues;
    std::copy(sums_.begin() + std::ptrdiff_t(finished), sums_.end(), sums_.begin());
    // The rows freed at the end must be zero before new pixels are added to them.
    std::fill(sums_.end() - std::ptrdiff_t(finished), sums_.end(), 0);
    firstRow_ = done;
}

}  // namespace orvanesdk
