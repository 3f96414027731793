#include "map/core/TileImage.h"

#include "framework/image/PictureSignature.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace core {

namespace {

bool fitsTile(const QSize& size)
{
    return size.isValid() && size.width() <= MaxTileSide && size.height() <= MaxTileSide;
}

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Every chunk whole, up to and including the closing IEND chunk.
bool pngIsWhole(const QByteArray& bytes)
{
    qint64 at = 8;
    while (at + 12 <= bytes.size()) {
        const qint64 length = bigEndian32(bytes, int(at));
        const bool end = bytes.mid(int(at) + 4, 4) == "IEND";
        at += 12 + length;
        if (at > bytes.size())
            return false;
        if (end)
            return true;
    }
    return false;
}

// The last scan ends with the end-of-image marker. Inside a scan a 0xFF
// byte is always followed by 0 or a restart marker, so an end marker after
// the last start of scan is the real end.
bool jpegIsWhole(const QByteArray& bytes)
{
    const int lastScan = bytes.lastIndexOf("\xFF\xDA");
    return lastScan > 0 && bytes.lastIndexOf("\xFF\xD9") > lastScan;
}

// Tiles come as PNG or JPEG, told by their first bytes; nothing else is
// handed to a reader. Qt's other plug-ins would take what they recognise,
// and the SVG one opens whatever files the picture names (a FIFO, a
// device), which blocks or reads without end.
const char* tileFormat(const QByteArray& bytes)
{
    const char* format = Tarnel::pictureSignature(std::string_view(bytes.constData(), size_t(bytes.size())));
    return qstrcmp(format, "png") == 0 || qstrcmp(format, "jpeg") == 0 ? format : nullptr;
}

// Qt's readers decode a picture cut short without complaint (JPEG fills in
// grey, PNG stops before its last chunk), so the end is checked first.
bool isWhole(const QByteArray& bytes, const char* format)
{
    return qstrcmp(format, "png") == 0 ? pngIsWhole(bytes) : jpegIsWhole(bytes);
}

// The picture, when the bytes are a PNG or JPEG of at most MaxTileSide
// pixels a side; a null image otherwise.
QImage readTile(const QByteArray& bytes)
{
    const char* format = tileFormat(bytes);
    if (format == nullptr)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead() || !fitsTile(reader.size()))
        return {};
    return reader.read();
}

}  // namespace

bool IsTileImage(const QByteArray& bytes)
{
    const char* format = tileFormat(bytes);
    if (format == nullptr || bytes.size() > MaxTileBytes || !isWhole(bytes, format))
        return false;
    return !readTile(bytes).isNull();
}

QPixmap PixmapFromTileBytes(const QByteArray& bytes)
{
    QPixmap pixmap;
    LoadTilePixmap(bytes, pixmap);
    return pixmap;
}

bool LoadTilePixmap(const QByteArray& bytes, QPixmap& out)
{
    out = QPixmap::fromImage(readTile(bytes));
    return true;
}

}  // namespace core
