#include "map/core/TileImage.h"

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

// Qt's readers decode a picture cut short without complaint for some
// formats (JPEG fills in grey, PNG stops before its last chunk), so the
// formats tiles come in are checked for their end first.
bool isWhole(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return pngIsWhole(bytes);
    if (bytes.startsWith("\xFF\xD8"))
        return jpegIsWhole(bytes);
    if (bytes.startsWith("GIF8"))
        return bytes.endsWith('\x3B');
    return true;
}

// The picture, when Qt reads one of at most MaxTileSide pixels a side from
// the bytes; a null image otherwise.
QImage readTile(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead() || !fitsTile(reader.size()))
        return {};
    return reader.read();
}

}  // namespace

bool IsTileImage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > MaxTileBytes || !isWhole(bytes))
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
