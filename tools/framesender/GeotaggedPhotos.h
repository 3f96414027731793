#pragma once
// A folder of geotagged photos as a stream's pictures: each JPEG file's EXIF
// position and XMP attitude become its packet header.

#include "tools/framesender/FramePacketWriter.h"

#include <string>
#include <vector>

namespace orvane::framestream {

struct GeotaggedPhoto {
    std::string path;
    // Capture time, position, attitude, picture size and camera name. A
    // photo without a GPS position has NaN coordinates and height, which the
    // receiver takes as no fix; one without attitude looks straight down.
    FrameFields fields;
    bool hasTime = false;  // fields.time came from the photo
};

// The JPEG files (".jpg", ".jpeg" in any case) of a folder, in name order,
// with their metadata.
std::vector<GeotaggedPhoto> readGeotaggedPhotos(const std::string& folder);

}  // namespace orvane::framestream
