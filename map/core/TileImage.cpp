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

}  // namespace

bool IsTileImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead() && fitsTile(reader.size());
}

QPixmap PixmapFromTileBytes(const QByteArray& bytes)
{
    QPixmap pixmap;
    LoadTilePixmap(bytes, pixmap);
    return pixmap;
}

bool LoadTilePixmap(const QByteArray& bytes, QPixmap& out)
{
    out = QPixmap();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead() || !fitsTile(reader.size()))
        return true;
    out = QPixmap::fromImage(reader.read());
    return true;
}

}  // namespace core
