// Feeds arbitrary bytes to the TIFF piece reader: whatever sizes, pieces,
// offsets and counts the bytes claim, every pixel of every piece handed over
// lies inside what was decoded, and nothing is read past the bytes.

#include "framework/image/TiffPieces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class BytesSource : public Tarnel::TiffSource {
public:
    BytesSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(std::int64_t(size)) {}
    std::int64_t read(void* buffer, std::int64_t size) override
    {
        const std::int64_t count = std::max<std::int64_t>(0, std::min(size, size_ - position_));
        std::memcpy(buffer, data_ + position_, std::size_t(count));
        position_ += count;
        return count;
    }
    bool seek(std::int64_t offset) override
    {
        if (offset < 0)
            return false;
        position_ = std::min(offset, size_);
        return true;
    }
    std::int64_t position() const override { return position_; }
    std::int64_t size() const override { return size_; }

private:
    const std::uint8_t* data_;
    std::int64_t size_;
    std::int64_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BytesSource source(data, size);
    const Tarnel::TiffPieces pieces(source, 1 << 20);
    const std::optional<Tarnel::TiffLayout> layout = pieces.layout();
    if (!layout)
        return 0;
    std::uint32_t sum = 0;
    int visited = 0;
    pieces.walk(
        *layout,
        [&](const Tarnel::TiffPiece& piece) {
            for (std::uint32_t r = 0; r < piece.area.rows; ++r)
                for (std::uint32_t c = 0; c < piece.area.columns; ++c)
                    sum += piece.row(r)[c];
            return true;
        },
        {}, [&] { return ++visited > 64; });
    // The sum is kept, so that the reads of the pixels are not left out.
    asm volatile("" : : "g"(sum) : "memory");
    return 0;
}
