// Feeds arbitrary bytes to the H.264 decoder as network payloads. The first
// byte chooses the payload length, so the cuts vary along with the bytes.

#include "project/decoder/CDecoder.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <cstdint>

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
    const std::size_t piece = 1 + std::size_t(data[0]) * 16;
    ++data;
    --size;
    CDecoder decoder;
    if (!decoder.prepare())
        return 0;
    const CDecoder::PictureSink check = [](Tarnel::GImage& picture, std::int64_t) {
        if (picture.empty() || picture.type != 24)
            __builtin_trap();
    };
    std::int64_t packet = 0;
    for (std::size_t at = 0; at < size; at += piece) {
        const int length = int(std::min(piece, size - at));
        decoder.decode(packet++, QByteArray::fromRawData(reinterpret_cast<const char*>(data + at), length), check);
    }
    decoder.flush(check);
    return 0;
}
