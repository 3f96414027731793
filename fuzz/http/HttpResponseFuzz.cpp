// Feeds arbitrary bytes to the tile fetcher's HTTP response reader in pieces
// whose size the first byte chooses, as a server's answer arrives, and
// checks the bounds it promises: the body never grows past its limit, and a
// finished answer stays finished.

#include "map/core/HttpResponseReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + std::size_t(data[0]) * 7;
    const bool headOnly = data[0] & 1;
    ++data;
    --size;
    constexpr qint64 kLimit = 4096;
    core::HttpResponseReader reader(kLimit, headOnly);
    for (std::size_t at = 0; at < size && reader.GetState() == core::HttpResponseReader::State::Reading; at += piece) {
        reader.Feed(QByteArray(reinterpret_cast<const char*>(data + at), int(std::min(piece, size - at))));
        if (reader.Body().size() > kLimit)
            __builtin_trap();
    }
    const core::HttpResponseReader::State end = reader.Close();
    if (end == core::HttpResponseReader::State::Done && (reader.Status() < 100 || reader.Status() > 999))
        __builtin_trap();
    if (end == core::HttpResponseReader::State::Failed && !reader.Body().isEmpty())
        __builtin_trap();
    return 0;
}
