// Feeds arbitrary bytes to the H.264 decoder as network payloads, then ends
// the stream. The first byte chooses the cut: an odd one cuts before every
// access-unit delimiter (a peer that sends one unit a packet, so units leave
// at payload ends), an even one gives the payloads a length, so the cuts
// vary along with the bytes.

#include "project/decoder/CDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    av_log_set_level(AV_LOG_QUIET);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool unitPerPayload = data[0] & 1;
    const std::size_t piece = 1 + std::size_t(data[0] >> 1) * 32;
    ++data;
    --size;
    CDecoder decoder;
    if (!decoder.prepare())
        return 0;
    const CDecoder::PictureSink check = [](Tarnel::GImage& picture, std::int64_t) {
        if (picture.empty() || picture.type != 24)
            __builtin_trap();
    };
    const auto payloadEnd = [&](std::size_t at) {
        if (!unitPerPayload)
            return std::min(at + piece, size);
        static const std::uint8_t delimiter[] = {0, 0, 0, 1, 9};
        const std::uint8_t* next = std::search(data + at + 1, data + size, std::begin(delimiter), std::end(delimiter));
        return std::size_t(next - data);
    };
    std::int64_t packet = 0;
    for (std::size_t at = 0; at < size;) {
        const std::size_t end = payloadEnd(at);
        decoder.decode(packet++, QByteArray::fromRawData(reinterpret_cast<const char*>(data + at), int(end - at)),
                       check);
        at = end;
    }
    decoder.flush(check);
    return 0;
}
