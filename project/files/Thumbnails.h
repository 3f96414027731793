#pragma once
// The thumbnails saved beside a project, one per image, so reopening it
// need not decode every full picture again.

#include "framework/util/ReplaceFile.h"

#include <QString>

class OrvaneFrame;

// Writes the frame's thumbnail into the project folder's "thumbnail" folder
// under the image's own file name, in the format its extension names,
// replacing the file whole or not at all and following no link below the
// project folder. Frames without a thumbnail, with a pixel type that has no
// picture format, or whose extension names a format that cannot be written
// (GIF is read but not written) have nothing to write, which counts as
// written.
Tarnel::WriteResult writeThumbnail(OrvaneFrame& frame, const QString& projectFolder);
