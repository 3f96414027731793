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

class QIODevice;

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

class TiffPieces {
public:
    enum class Walk { Read, Damaged, Stopped };

    // The TIFF file on `device` from its first byte; the device's position
    // is not kept. A piece may decode to maxPieceBytes at the most.
    TiffPieces(QIODevice& device, std::int64_t maxPieceBytes);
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
    // to `visit`; `stopped`, when given, is asked before every piece.
    // Damaged when a piece could not be decoded or the layout does not fit.
    Walk walk(const TiffLayout& layout, const std::function<void(const TiffPiece&)>& visit,
              const std::function<bool(const TiffPieceArea&)>& wanted = {},
              const std::function<bool()>& stopped = {}) const;

private:
    struct Closer {
        void operator()(TIFF* tif) const { TIFFClose(tif); }
    };
    using Options = std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)>;

    Options options();

    const std::int64_t maxPieceBytes_;
    std::string libraryError_;
    std::unique_ptr<TIFF, Closer> tif_;
};
