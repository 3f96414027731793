#pragma once
// The thumbnails saved beside a project, one per image, so reopening it
// need not decode every full picture again.

#include <QString>

class OrvaneFrame;

// Writes the frame's thumbnail into the folder under the image's own file
// name, in the format its extension names, replacing the file whole or not
// at all. Frames without a thumbnail, with a pixel type that has no picture
// format, or whose extension names a format that cannot be written (GIF is
// read but not written) have nothing to write. False only when there was a
// thumbnail to write and its file could not be written (a full disk, a
// folder that takes no files).
bool writeThumbnail(OrvaneFrame& frame, const QString& thumbnailFolder);
