/*
 * Draws numbered pictures whose block position and blue level follow from the index alone, so the
 * same index and size give the same pixels, and packs pictures into tight RGB bytes.
 */
#include "tools/framesender/TestPicture.h"


namespace orvane::framestream {

QImage makeTestPicture(int index, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB888);
    const int block = std::max(8, std::min(width, height) / 6);
    // At 1280x720 the block is 120 wide and moves 60 per picture: picture 19 has it at 1140,
    // picture 20 wraps to 40. The max avoids a modulo by zero when the block fills the width.
    const int blockLeft = (index * block / 2) % std::max(1, width - block);
    const int blockTop = (height - block) / 2;
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const bool inBlock =
                x >= blockLeft && x < blockLeft + block && y >= blockTop && y < blockTop + block;
            row[3 * x] = inBlock ? 250 : uchar(255 * x / std::max(1, width - 1));
            row[3 * x + 1] = inBlock ? 250 : uchar(255 * y / std::max(1, height - 1));
            row[3 * x + 2] = inBlock ? 250 : uchar((index * 7) & 0xFF);
        }
    }
    return picture;
}

std::string rawRgbPayload(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const std::size_t rowBytes = std::size_t(rgb.width()) * 3;
    std::string bytes;
    bytes.reserve(rowBytes * std::size_t(rgb.height()));
    // QImage pads rows to a multiple of 4 bytes, so a row 5 pixels wide takes 16 bytes of which 15
    // are copied. Copying the whole buffer at once would let the padding in.
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    return bytes;
}

}  // namespace orvane::framestream
