#pragma once
// TIFF pictures decoded straight at a reduced size. The toolkit's TIFF
// reader knows no reduced size: it decodes the whole picture, as large as
// its header says, and scales afterwards, so a thumbnail of a photo of
// 15000 x 15000 pixels took a gigabyte. Here a strip or a tile is decoded at
// a time, and only those that hold a row of the reduced picture: memory is
// one piece and the reduced picture.

#include <QImage>
#include <QSize>

#include <optional>

class QIODevice;

// The picture on `device` (a TIFF file from its first byte; the device's
// position is not kept) at `size`, each pixel taken from the nearest pixel
// of the whole picture. A null picture when the file cannot be read; nothing
// when it cannot be read a piece at a time, because a strip or tile alone
// would take more memory than a piece may (a file written as one strip):
// the caller then reads it whole.
std::optional<QImage> readTiffReduced(QIODevice& device, const QSize& size);
