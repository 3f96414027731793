#pragma once
// The thumbnails saved beside a project, one per image, so reopening it
// need not decode every full picture again.

#include <QString>

class OrvaneFrame;

// Writes the frame's thumbnail into the folder under the image's own file
// name, in the format its extension names. Frames without a thumbnail, with
// a pixel type that has no picture format, or whose file cannot be written
// give no file; the result says whether one was written.
bool writeThumbnail(OrvaneFrame& frame, const QString& thumbnailFolder);
