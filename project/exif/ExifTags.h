#pragma once
// The EXIF tags the reader knows, by directory, and the keys and typed
// tables of the store they go to.

#include "project/exif/IfdEntry.h"

namespace Tarnel {
class Config;
}

enum class ExifDirectory { Ifd0, Exif, Gps };

// Stores the entry under the cursor when its tag is one the reader knows in
// that directory and its type is one the tag accepts; ignores it otherwise.
void storeExifTag(ExifDirectory directory, const IfdEntry& entry, Tarnel::Config& store);

// Signed decimal "Latitude", "Longitude" and "Altitude" from the GPS
// components, when all six latitude and longitude components were read.
void gpsToDecimal(Tarnel::Config& store);
