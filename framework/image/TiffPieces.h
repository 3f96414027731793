#pragma once
// A TIFF file read a strip or a tile at a time through libtiff, so that a
// picture far larger than memory is never held whole: what a reader keeps
// of it is up to the reader. The file is never memory mapped (one cut short
// while mapped would end the program), and one allocation of the library is
// capped near the largest piece the reader allows.

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tarnel {

// A directory's picture and the pieces the library decodes it in: its
// tiles, or its strips (a strip is as wide as the picture).
struct TiffLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool tiled = false;
    std::uint32_t pieceWidth = 0;
    std::uint32_t pieceHeight = 0;
};

// Where a piece lies: its top-left pixel, and how many of its columns and
// rows lie inside the picture (a tile may reach past the right or bottom
// edge, an image's last strip holds only the rows left).
struct TiffPieceArea {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

// A decoded piece. Its pixels are 32 bits each, red, green, blue and alpha
// as TIFFGetR, TIFFGetG, TIFFGetB and TIFFGetA take them apart, alpha
// multiplied in.
class TiffPiece {
public:
    TiffPiece(const TiffPieceArea& area, const std::uint32_t* raster, std::uint32_t rasterWidth,
              std::uint32_t rasterRows)
        : area(area), raster_(raster), rasterWidth_(rasterWidth), rasterRows_(rasterRows)
    {
    }

    const TiffPieceArea area;

    // Row r of the area, counted from its top: area.columns pixels.
    const std::uint32_t* row(std::uint32_t r) const
    {
        // The library decodes a piece bottom row first.
        return raster_ + std::size_t(rasterRows_ - 1 - r) * rasterWidth_;
    }

private:
    const std::uint32_t* raster_;
    std::uint32_t rasterWidth_;
    std::uint32_t rasterRows_;
};

// Where the bytes of a TIFF file come from when they do not come from a
// descriptor: a picture a caller already holds open in some other way.
class TiffSource {
public:
    virtual ~TiffSource();
    // Up to `size` bytes from the current position into `buffer`: fewer at
    // the end, -1 when reading failed.
    virtual std::int64_t read(void* buffer, std::int64_t size) = 0;
    // Moves to `offset` bytes from the first; false when it can not.
    virtual bool seek(std::int64_t offset) = 0;
    virtual std::int64_t position() const = 0;
    virtual std::int64_t size() const = 0;
};

// Why a walk ended before every piece was read.
struct TiffWalkFailure {
    enum Kind {
        None,
        CutShort,     // the piece's bytes reach past the end of the file
        Library,      // the library could not decode the piece: `libraryError`
        Refused,      // the one handed the pieces refused one
    };
    Kind kind = None;
    std::uint32_t piece = 0;  // the strip's or tile's number in the file
    std::string libraryError;
};

class TiffPieces {
public:
    enum class Walk { Read, Damaged, Stopped };

    // The TIFF file `source` holds, from its first byte; the source's
    // position is not kept. A piece may decode to maxPieceBytes at the most.
    TiffPieces(TiffSource& source, std::int64_t maxPieceBytes);
    // The TIFF file on descriptor `fd`, which this takes over and closes;
    // `name` is the one the library's messages give it.
    TiffPieces(int fd, const std::string& name, std::int64_t maxPieceBytes);
    ~TiffPieces();
    TiffPieces(const TiffPieces&) = delete;
    TiffPieces& operator=(const TiffPieces&) = delete;

    // Null when the file could not be opened as a TIFF.
    TIFF* tiff() const { return tif_.get(); }
    // The first error the library reported since the open or the last
    // forgetError(); empty when it reported none.
    const std::string& libraryError() const { return libraryError_; }
    void forgetError() { libraryError_.clear(); }

    // The current directory's layout; nothing when it states no size.
    std::optional<TiffLayout> layout() const;
    // Whether the layout has pieces and one of them may be decoded.
    bool fits(const TiffLayout& layout) const;

    // Decodes the current directory, laid out as `layout`, piece by piece:
    // rows of pieces top to bottom, the tiles of one row left to right.
    // Each piece `wanted` accepts (every piece when it is empty) is handed
    // to `visit`, which answers false to refuse it; `stopped`, when given,
    // is asked before every piece. Damaged, with the reason in `failure`,
    // when a piece could not be decoded or was refused, or when the layout
    // does not fit (kind None). A piece is checked against the file's size
    // before the library reads it: a file cut short is told as such, and
    // what was read of it before is whole.
    Walk walk(const TiffLayout& layout, const std::function<bool(const TiffPiece&)>& visit,
              const std::function<bool(const TiffPieceArea&)>& wanted = {},
              const std::function<bool()>& stopped = {}, TiffWalkFailure* failure = nullptr) const;

private:
    struct Closer {
        void operator()(TIFF* tif) const { TIFFClose(tif); }
    };
    using Options = std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)>;

    Options options();
    // The number of the first piece at the area that reaches past the end
    // of the file; nothing when all of them lie inside it.
    std::optional<std::uint32_t> pieceCutShort(const TiffLayout& layout, const TiffPieceArea& area) const;

    const std::int64_t maxPieceBytes_;
    std::int64_t fileSize_ = -1;
    std::string libraryError_;
    std::unique_ptr<TIFF, Closer> tif_;
};

}  // namespace Tarnel
