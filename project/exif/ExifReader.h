#pragma once
// Reads the EXIF and XMP metadata of one JPEG into a configuration store:
// EXIF tags into the typed tables, XMP attributes as text under their
// qualified names, plus the derived position, camera name and, for drone
// makers, the camera attitude. Damaged files yield a result code, never a
// read outside the data.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Tarnel {
class Config;
}
class JpegSource;

class ExifReader {
public:
    enum Result {
        Success = 0,          // an EXIF block was read (XMP may or may not have been)
        CannotOpen = -1,      // the file cannot be opened
        NotJpeg = 1,          // no FF D8 at the start, or a segment runs past the end before any EXIF
        NoExif = 2,           // too short, or no EXIF block before the image data
        NoXmp = 3,            // an APP1 segment without the XMP identifier (within the walk only)
        NoByteOrder = 4,      // the EXIF block names neither "II" nor "MM"
        Corrupt = 5,          // a broken TIFF structure, or an XMP identifier with no packet
    };

    struct Buffer {
        const unsigned char* data;
        size_t length;
    };

    // Reads the metadata of a JPEG file (path in the local 8-bit encoding),
    // then derives "CameraName" and the maker attitude from what the store
    // holds, whatever the result. A file that cannot be opened prints
    // "Failed to open file ." on standard output and leaves the store alone.
    int readExifFile(const std::string& path, Tarnel::Config& store);

    // The metadata of a JPEG held in memory, without the derivations.
    int readExifBuffer(const unsigned char* data, size_t length, Tarnel::Config& store);
    int readExifBuffer(const Buffer& buffer, Tarnel::Config& store);

    // The byte order of the last EXIF block read: true for "II".
    bool isLittleEndian() const { return littleEndian_; }

private:
    int readJpeg(JpegSource& source, Tarnel::Config& store);
    int parseJpegSegments(JpegSource& source, Tarnel::Config& store);
    int parseExifSegment(const unsigned char* payload, uint32_t length, Tarnel::Config& store);
    int parseXmpSegment(const unsigned char* payload, uint32_t length, Tarnel::Config& store);

    bool littleEndian_ = false;
};
