#pragma once

#include <QByteArray>
#include <QPixmap>

namespace core {

// True when the bytes start like a picture Qt can read, of at most
// MaxTileSide pixels a side. Only such bytes are kept as tiles, so an error
// page or a captive portal's answer never is.
bool IsTileImage(const QByteArray& bytes);

// Decodes tile bytes for painting; a null pixmap when they are no picture or
// one too large to be a tile. Needs the GUI application.
QPixmap PixmapFromTileBytes(const QByteArray& bytes);
bool LoadTilePixmap(const QByteArray& bytes, QPixmap& out);

constexpr int MaxTileSide = 4096;

}  // namespace core
