// Feeds arbitrary bytes to the JPEG metadata walk: it must never read
// outside the buffer, whatever lengths, offsets and counts the bytes claim.

#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tarnel::Config store;
    ExifReader reader;
    reader.readExifBuffer(data, size, store);
    return 0;
}
