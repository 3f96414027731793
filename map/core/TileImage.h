#pragma once

#include <QByteArray>
#include <QPixmap>

namespace core {

// The largest tile any projection has, a side in pixels, and the most bytes
// such a tile may take.
constexpr int MaxTileSide = 512;
constexpr int MaxTileBytes = 4 << 20;

// True when the bytes are a whole PNG or JPEG picture that decodes, of at
// most MaxTileSide pixels a side and MaxTileBytes bytes; no other format is
// ever handed to an image reader. Only such bytes are kept
// as tiles: an error page, a captive portal's answer, a picture cut short
// in transit or one far too large never is. Decodes the picture, so it
// belongs on a worker thread.
bool IsTileImage(const QByteArray& bytes);

// Decodes tile bytes for painting; a null pixmap when they are no PNG or
// JPEG picture or one too large to be a tile. Needs the GUI application.
QPixmap PixmapFromTileBytes(const QByteArray& bytes);
bool LoadTilePixmap(const QByteArray& bytes, QPixmap& out);

}  // namespace core
