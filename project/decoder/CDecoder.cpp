#include "project/decoder/CDecoder.h"

#include "project/decoder/DelimiterHoldBack.h"
#include "project/network/PayloadPicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDecodingThreads = 4;
constexpr std::size_t kPadding = AV_INPUT_BUFFER_PADDING_SIZE;
// The parser takes its input in pieces of at most this size, so a huge
// buffer never overflows its int length.
constexpr std::size_t kMaxParseChunk = std::size_t(1) << 24;
// An access unit that has not ended after this many bytes or packets is not
// H.264: the parser is restarted rather than left to gather it for ever.
constexpr std::uint64_t kMaxPendingBytes = std::uint64_t(64) << 20;
constexpr std::size_t kMaxPendingPackets = 4096;
// Frame threading holds at most a few pictures; more per packet means the
// decoder misbehaves, and the loop stops.
constexpr int kMaxFramesPerPacket = 64;

// Where the access unit in a parsed packet begins: its first start code
// (with the leading zero of the 4-byte form). Bytes before it are left-overs
// of a broken or cut stream, not part of the picture.
std::size_t unitStartIn(const std::uint8_t* data, int size)
{
    for (int i = 0; i + 2 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return std::size_t(i > 0 && data[i - 1] == 0 ? i - 1 : i);
    }
    return 0;
}

}  // namespace

void CDecoder::ContextDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void CDecoder::ParserDeleter::operator()(AVCodecParserContext* parser) const
{
    av_parser_close(parser);
}

void CDecoder::FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void CDecoder::PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

CDecoder::CDecoder() : m_stream(kPadding, 0) {}

CDecoder::~CDecoder() = default;

bool CDecoder::prepare()
{
    m_haveNewest = false;
    m_pAVCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
    m_pCodecCtx.reset(m_pAVCodec ? avcodec_alloc_context3(m_pAVCodec) : nullptr);
    restartParser();
    if (!m_pAVCodec || !m_pCodecCtx) {
        qDebug("m_pAVCodec == NULL||m_pCodecCtx == NULL");
        return false;
    }
    m_pCodecCtx->thread_count = kDecodingThreads;
    m_pCodecCtx->thread_type = FF_THREAD_FRAME;
    // The decoder refuses a stream whose stated picture size is above the
    // limit before it allocates any picture of that size.
    m_pCodecCtx->max_pixels = streamPixelLimit().pixels;
    if (avcodec_open2(m_pCodecCtx.get(), m_pAVCodec, nullptr) < 0) {
        // The unopened context stays: decoding with it reports an error for
        // every packet instead of failing silently.
        m_pAVCodec = nullptr;
        return false;
    }
    m_decoded.reset(av_frame_alloc());
    m_newest.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_decoded || !m_newest || !m_packet) {
        qDebug(" CDecoder avcodec_alloc_frame() == NULL ");
        return false;
    }
    qDebug("CDecoder::prepare()2");
    return true;
}

void CDecoder::restartParser()
{
    m_pCodecPaser.reset(av_parser_init(AV_CODEC_ID_H264));
    m_parsedOffset = m_streamStart;
    m_origins.forgetBefore(m_parsedOffset);
}

void CDecoder::appendPayload(std::int64_t packetNumber, const QByteArray& payload)
{
    m_origins.mark(m_streamStart + m_streamSize - m_heldBack, packetNumber);
    const std::size_t size = std::size_t(payload.size());
    m_stream.resize(m_streamSize + size + kPadding);
    std::memcpy(m_stream.data() + m_streamSize, payload.constData(), size);
    std::memset(m_stream.data() + m_streamSize + size, 0, kPadding);
    m_streamSize += size;
}

bool CDecoder::decode(std::int64_t packetNumber, const QByteArray& payload,
                      Tarnel::GImage& picture, std::int64_t& pictureNumber)
{
    appendPayload(packetNumber, payload);
    m_heldBack = orvane::decoder::heldBackDelimiterLength(m_stream.data(), m_streamSize);
    const std::size_t size = m_streamSize - m_heldBack;
    if (size == 0)
        return false;

    if (!m_pCodecPaser) {
        qDebug("m_pCodecPaser == NULL");
        prepare();
    }
    if (!m_pCodecCtx) {
        qDebug("m_pCodecCtx == NULL");
        prepare();
    }
    if (!m_pCodecPaser || !m_pCodecCtx || !m_packet || !m_decoded || !m_newest) {
        // Nothing can consume the bytes; keeping them would grow the buffer
        // with every payload.
        m_streamStart += m_streamSize;
        m_streamSize = m_heldBack = 0;
        std::fill(m_stream.begin(), m_stream.end(), 0);
        return false;
    }

    // The held-back bytes sit where the parser expects zero padding; they
    // wait aside while it runs.
    unsigned char heldBack[16];
    std::memcpy(heldBack, m_stream.data() + size, m_heldBack);
    std::memset(m_stream.data() + size, 0, m_heldBack);
    const std::size_t used = parseAndDecode(size);
    std::memcpy(m_stream.data() + size, heldBack, m_heldBack);

    // Compacting only now: the parser's packets may point into m_stream, and
    // every one of them has been handed to the decoder, which copies it.
    m_stream.erase(m_stream.begin(), m_stream.begin() + std::ptrdiff_t(used));
    m_streamSize -= used;
    m_streamStart += used;

    if (m_streamStart - m_parsedOffset > kMaxPendingBytes || m_origins.size() > kMaxPendingPackets)
        restartParser();

    if (!m_haveNewest)
        return false;
    m_haveNewest = false;
    const bool converted = m_converter.convert(*m_newest, picture);
    if (m_newest->pts != AV_NOPTS_VALUE)
        pictureNumber = m_newest->pts;
    else if (m_newest->best_effort_timestamp != AV_NOPTS_VALUE)
        pictureNumber = m_newest->best_effort_timestamp;
    else
        pictureNumber = -1;
    av_frame_unref(m_newest.get());
    return converted;
}

std::size_t CDecoder::parseAndDecode(std::size_t size)
{
    std::size_t used = 0;
    // Every step consumes input or emits a packet; the bound only stops a
    // parser that would do neither.
    for (std::size_t step = 0; used < size && step <= size + 16; ++step) {
        std::uint8_t* out = nullptr;
        int outSize = 0;
        const int chunk = int(std::min(size - used, kMaxParseChunk));
        const int consumed = av_parser_parse2(m_pCodecPaser.get(), m_pCodecCtx.get(), &out,
                                              &outSize, m_stream.data() + used, chunk,
                                              AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        used += std::size_t(std::max(consumed, 0));
        if (outSize > 0) {
            sendPacket(out, outSize, m_origins.packetAt(m_parsedOffset + unitStartIn(out, outSize)));
            m_parsedOffset += std::uint64_t(outSize);
            m_origins.forgetBefore(m_parsedOffset);
        } else if (consumed <= 0) {
            break;
        }
    }
    return used;
}

void CDecoder::sendPacket(const std::uint8_t* data, int size, std::int64_t number)
{
    m_packet->data = const_cast<std::uint8_t*>(data);
    m_packet->size = size;
    m_packet->pts = number;
    int result = avcodec_send_packet(m_pCodecCtx.get(), m_packet.get());
    if (result == AVERROR(EAGAIN)) {
        receiveFrames();
        result = avcodec_send_packet(m_pCodecCtx.get(), m_packet.get());
    }
    av_packet_unref(m_packet.get());
    if (result < 0) {
        qDebug("Error while decoding frame.");
        return;
    }
    receiveFrames();
}

void CDecoder::receiveFrames()
{
    for (int i = 0; i < kMaxFramesPerPacket; ++i) {
        const int result = avcodec_receive_frame(m_pCodecCtx.get(), m_decoded.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0) {
            qDebug("Error while decoding frame.");
            return;
        }
        av_frame_unref(m_newest.get());
        av_frame_move_ref(m_newest.get(), m_decoded.get());
        m_haveNewest = true;
    }
}
