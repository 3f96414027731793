#pragma once
// What an image file's EXIF/XMP tags tell about its frame.

#include "project/frame/GpsAttitudeVector.h"

#include <string>

struct ImageMetadata {
    // Seconds since 1970: an XMP "Timestamp", else the EXIF "DateTime" read
    // as local time in whole seconds, else 0.
    double timestamp = 0;
    // "DefaultCamera" for a file that could not be read.
    std::string cameraName;
    // XMP "CameraParameters", else the environment variable of that name.
    std::string cameraParameters;
    // Empty without a GPS position; else 6, 8, 12 or 14 elements, with the
    // default sigmas where the tags give none.
    GpsAttitudeVector record;
};

// path: the local 8-bit encoding.
ImageMetadata readImageMetadata(const std::string& path);
