/*
 * Walks the marker segments of a JPEG, from a file or from memory, and tries an APP1 payload as
 * EXIF first and as XMP only if it is not EXIF. An EXIF payload is read through one IfdEntry
 * cursor: IFD0 first, since it holds the pointers to the Exif and GPS directories, then those two.
 * Values go into the store as they are met, so a failure code can come with a partly filled store.
 * The walk ends early once both kinds were read. Only the file entry point runs the derivations,
 * which need the stored tags.
 */
#include "project/exif/ExifReader.h"

#include "framework/config/Config.h"
#include "project/exif/CameraName.h"
#include "project/exif/ExifTags.h"
#include "project/exif/IfdEntry.h"
#include "project/exif/JpegSource.h"
#include "project/exif/MakerAttitude.h"
#include "project/exif/XmpPacket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr uint64_t minimumJpegSize = 16;
constexpr uint64_t markerScanWindow = 4096;
constexpr unsigned char exifIdentifier[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t exifIfdTag = 0x8769;
constexpr uint16_t gpsIfdTag = 0x8825;
// Without an EXIF block the walk goes on through every segment; a file of
// hundreds of XMP packets would have each one parsed.
constexpr int maxXmpPackets = 16;

// These codes have no length field, so the walk must not take the two bytes after them for one. D9
// is left out because it ends the walk.
bool isStandalone(unsigned char marker)
{
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

struct Marker {
    // Offset of the code byte, not of the FF before it; a length field therefore starts at
    // position + 1.
    uint64_t position;
    unsigned char code;
};

// The next marker at or after `position`: a byte other than FF that follows
// an FF. Empty when the data ends first.
std::optional<Marker> findMarker(JpegSource& source, uint64_t position)
{
    const uint64_t size = source.size();
    while (position + 1 < size) {
        // The loop condition leaves at least two bytes, so each window advances the position by
        // one or more. With 10000 bytes and a start at 2, the windows begin at 2, 4097 and 8192.
        const size_t window = static_cast<size_t>(std::min(markerScanWindow, size - position));
        const unsigned char* bytes = source.bytes(position, window);
        if (!bytes)
            return std::nullopt;
        // In a run such as FF FF E1 the first pair is passed over and the second gives E1, so fill
        // bytes before a marker do no harm.
        for (size_t i = 0; i + 1 < window; ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] != 0xFF)
                return Marker{position + i + 1, bytes[i + 1]};
        // The last byte of the window may be the FF of a marker in the next one.
        position += window - 1;
    }
    return std::nullopt;
}

// Reads the entries of one IFD, whose fit the caller has checked.
template <typename Visit>
void forEachEntry(IfdEntry& entry, uint64_t position, Visit visit)
{
    const uint16_t count = entry.entryCountAt(position);
    for (uint16_t i = 0; i < count; ++i) {
        entry.moveTo(position, i);
        visit(entry);
    }
}

// An IFD named by a pointer tag, or none when fewer than four bytes of the
// payload remain at its position.
bool ifdPresent(const std::optional<uint64_t>& position, uint32_t length)
{
    // The range test comes before the subtraction, which would otherwise wrap. With a length of
    // 100, positions up to 96 count as present.
    return position && *position <= length && length - *position >= 4;
}

}  // namespace

int ExifReader::readExifFile(const std::string& path, Tarnel::Config& store)
{
    FileJpegSource source(path);
    if (!source.isOpen()) {
        std::fputs("Failed to open file .\n", stdout);
        return CannotOpen;
    }
    const int result = readJpeg(source, store);
    // Both derivations read tags back from the store, so they have to follow the walk.
    composeCameraName(store);
    applyMakerAttitude(store);
    return result;
}

int ExifReader::readExifBuffer(const unsigned char* data, size_t length, Tarnel::Config& store)
{
    // Null data becomes an empty source, which the size test in readJpeg turns away before a byte
    // is asked for.
    MemoryJpegSource source(data, data ? length : 0);
    return readJpeg(source, store);
}

int ExifReader::readExifBuffer(const Buffer& buffer, Tarnel::Config& store)
{
    return readExifBuffer(buffer.data, buffer.length, store);
}

int ExifReader::readJpeg(JpegSource& source, Tarnel::Config& store)
{
    // This test comes first because bytes() may only be asked for a range inside size().
    if (source.size() < minimumJpegSize)
        return NoExif;
    const unsigned char* start = source.bytes(0, 2);
    if (!start || start[0] != 0xFF || start[1] != 0xD8)
        return NotJpeg;
    return parseJpegSegments(source, store);
}

int ExifReader::parseJpegSegments(JpegSource& source, Tarnel::Config& store)
{
    bool exifRead = false;
    int xmpPackets = 0;
    // Once an EXIF block was read, later damage no longer counts: every code passed through here
    // becomes Success.
    const auto stop = [&exifRead](int code) { return exifRead ? int(Success) : code; };
    const uint64_t size = source.size();

    uint64_t position = 2;
    while (position < size) {
        const std::optional<Marker> marker = findMarker(source, position);
        if (!marker)
            break;
        if (isStandalone(marker->code)) {
            position = marker->position + 1;
            continue;
        }
        if (marker->code == 0xD9 || marker->code == 0xDA)
            break;

        const uint64_t lengthAt = marker->position + 1;
        if (lengthAt + 2 > size)
            return stop(NotJpeg);
        const unsigned char* lengthBytes = source.bytes(lengthAt, 2);
        if (!lengthBytes)
            return stop(NotJpeg);
        // JPEG lengths are big-endian whatever the byte order of the EXIF block, and they include
        // their own two bytes: 01 2C is 300, of which 298 are payload.
        const uint64_t segmentLength = uint64_t(lengthBytes[0]) << 8 | lengthBytes[1];

        if (marker->code == 0xE1) {
            // A stated length below 2 holds no payload; one past the end of
            // the data is cut to the bytes that are there.
            const uint64_t payloadAt = lengthAt + 2;
            const uint32_t payloadLength =
                static_cast<uint32_t>(segmentLength < 2 ? 0 : std::min(segmentLength - 2, size - payloadAt));
            const unsigned char* payload = payloadLength ? source.bytes(payloadAt, payloadLength) : nullptr;
            // Both parsers use the payload before the next call to bytes(), which may invalidate
            // the pointer.
            const int exif = parseExifSegment(payload, payloadLength, store);
            if (exif == Success) {
                exifRead = true;
                if (xmpPackets > 0)
                    return Success;
            } else if (exif == NoExif && xmpPackets < maxXmpPackets) {
                const int xmp = parseXmpSegment(payload, payloadLength, store);
                if (xmp == Success) {
                    ++xmpPackets;
                    if (exifRead)
                        return Success;
                } else if (xmp != NoXmp) {
                    return stop(xmp);
                }
            } else if (exif != NoExif) {
                return stop(exif);
            }
        }

        // A cut segment has been parsed by now, so an EXIF block at a truncated end can still give
        // Success. A segment ending exactly at the end of the data is accepted.
        const uint64_t next = lengthAt + segmentLength;
        if (next > size)
            return stop(NotJpeg);
        position = next;
    }
    return stop(NoExif);
}

int ExifReader::parseExifSegment(const unsigned char* payload, uint32_t length, Tarnel::Config& store)
{
    if (!payload || length <= 5 || std::memcmp(payload, exifIdentifier, sizeof exifIdentifier) != 0)
        return NoExif;
    // The last header field is the four-byte IFD0 offset at payload position 10, so at least 14
    // bytes are needed.
    if (length <= 13)
        return Corrupt;
    if (payload[6] == 'I' && payload[7] == 'I')
        littleEndian_ = true;
    else if (payload[6] == 'M' && payload[7] == 'M')
        littleEndian_ = false;
    else
        return NoByteOrder;

    IfdEntry entry(payload, length, littleEndian_);
    if (entry.read16(8) != 42)
        return Corrupt;
    // Widened to 64 bits before the sum, so an offset near the 32-bit limit cannot wrap to a small
    // position that seems to fit.
    const uint64_t ifd0 = IfdEntry::tiffHeaderOffset + uint64_t(entry.read32(10));
    if (!entry.ifdFits(ifd0))
        return Corrupt;

    std::optional<uint64_t> exifIfd;
    std::optional<uint64_t> gpsIfd;
    // Pointer tags are only remembered here and followed after IFD0 is done. If one is repeated,
    // the last counts. A pointer of 256 means payload position 262.
    forEachEntry(entry, ifd0, [&](const IfdEntry& e) {
        if (e.tag() == exifIfdTag)
            exifIfd = IfdEntry::tiffHeaderOffset + uint64_t(e.longValue());
        else if (e.tag() == gpsIfdTag)
            gpsIfd = IfdEntry::tiffHeaderOffset + uint64_t(e.longValue());
        else
            storeExifTag(ExifDirectory::Ifd0, e, store);
    });

    // A pointer out of reach is skipped quietly, but a directory that starts inside the payload
    // and does not fit is Corrupt; the IFD0 tags stay stored either way.
    if (ifdPresent(exifIfd, length)) {
        if (!entry.ifdFits(*exifIfd))
            return Corrupt;
        forEachEntry(entry, *exifIfd, [&](const IfdEntry& e) { storeExifTag(ExifDirectory::Exif, e, store); });
    }
    if (!ifdPresent(gpsIfd, length))
        return Success;
    if (!entry.ifdFits(*gpsIfd))
        return Corrupt;
    forEachEntry(entry, *gpsIfd, [&](const IfdEntry& e) { storeExifTag(ExifDirectory::Gps, e, store); });
    // Needs the complete GPS directory, as a reference letter and its components are separate
    // entries.
    gpsToDecimal(store);
    return Success;
}

int ExifReader::parseXmpSegment(const unsigned char* payload, uint32_t length, Tarnel::Config& store)
{
    if (!payload || length < xmpIdentifier.size()
        || std::memcmp(payload, xmpIdentifier.data(), xmpIdentifier.size()) != 0)
        return NoXmp;
    // Unlike NoXmp, this code ends the walk.
    if (length == xmpIdentifier.size())
        return Corrupt;
    const std::string_view packet(reinterpret_cast<const char*>(payload) + xmpIdentifier.size(),
                                  length - xmpIdentifier.size());
    for (const auto& [name, value] : parseXmpPacket(packet))
        store.Insert(name, value, true);
    return Success;
}
