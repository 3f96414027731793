#include "project/frame/TiffReduced.h"

#include "framework/image/TiffPieces.h"

#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Tarnel::TiffLayout;
using Tarnel::TiffPiece;
using Tarnel::TiffPieceArea;
using Tarnel::TiffPieces;

// The picture's bytes as the toolkit's reader holds them open.
class DeviceSource : public Tarnel::TiffSource {
public:
    explicit DeviceSource(QIODevice& device) : device_(device) {}
    std::int64_t read(void* buffer, std::int64_t size) override
    {
        return device_.read(static_cast<char*>(buffer), qint64(size));
    }
    bool seek(std::int64_t offset) override { return device_.seek(qint64(offset)); }
    std::int64_t position() const override { return device_.pos(); }
    std::int64_t size() const override { return device_.size(); }

private:
    QIODevice& device_;
};

// What one strip or tile may decode to; a photo's strips are a few
// kilobytes, a whole survey photo written as one strip is more.
constexpr std::int64_t kMaxPieceBytes = std::int64_t(64) << 20;

// For each of `count` pixels of the reduced picture, the pixel of the whole
// one at its centre.
std::vector<std::uint32_t> nearestOf(int count, std::uint32_t whole)
{
    std::vector<std::uint32_t> nearest(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        nearest[std::size_t(i)] = std::uint32_t((2 * std::uint64_t(i) + 1) * whole / (2 * std::uint64_t(count)));
    return nearest;
}

// The reduced pixels, first and past the last, whose nearest pixels lie in
// [first, first + count).
std::pair<int, int> reducedWithin(const std::vector<std::uint32_t>& nearest, std::uint32_t first,
                                  std::uint32_t count)
{
    const auto begin = std::lower_bound(nearest.begin(), nearest.end(), first);
    const auto end = std::lower_bound(begin, nearest.end(), std::uint64_t(first) + count);
    return {int(begin - nearest.begin()), int(end - nearest.begin())};
}

}  // namespace

std::optional<QImage> readTiffReduced(QIODevice& device, const QSize& size)
{
    if (size.isEmpty())
        return QImage();
    DeviceSource source(device);
    const TiffPieces pieces(source, kMaxPieceBytes);
    const std::optional<TiffLayout> layout = pieces.layout();
    if (!layout || layout->pieceWidth == 0 || layout->pieceHeight == 0)
        return QImage();
    if (!pieces.fits(*layout))
        return std::nullopt;

    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    const std::vector<std::uint32_t> rows = nearestOf(size.height(), layout->height);
    const std::vector<std::uint32_t> columns = nearestOf(size.width(), layout->width);
    // Pieces that hold no pixel of the reduced picture are not decoded.
    const auto wanted = [&](const TiffPieceArea& area) {
        const auto [top, bottom] = reducedWithin(rows, area.y, area.rows);
        const auto [left, right] = reducedWithin(columns, area.x, area.columns);
        return top < bottom && left < right;
    };
    const auto take = [&](const TiffPiece& piece) {
        const TiffPieceArea& area = piece.area;
        const auto [top, bottom] = reducedWithin(rows, area.y, area.rows);
        const auto [left, right] = reducedWithin(columns, area.x, area.columns);
        for (int r = top; r < bottom; ++r) {
            const std::uint32_t* in = piece.row(rows[std::size_t(r)] - area.y);
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(r));
            for (int c = left; c < right; ++c) {
                const std::uint32_t pixel = in[columns[std::size_t(c)] - area.x];
                out[c] =
                    qRgba(int(TIFFGetR(pixel)), int(TIFFGetG(pixel)), int(TIFFGetB(pixel)), int(TIFFGetA(pixel)));
            }
        }
        return true;
    };
    if (pieces.walk(*layout, take, wanted) != TiffPieces::Walk::Read)
        return QImage();
    return picture;
}
