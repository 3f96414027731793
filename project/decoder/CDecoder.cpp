#include "project/decoder/CDecoder.h"

#include "project/network/PayloadPicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QtGlobal>

#include <climits>

namespace {

// Slice threads work inside one picture, so a picture is answered as soon
// as its access unit is decoded; frame threads would each hold one back.
constexpr int kDecodingThreads = 4;

}  // namespace

void CDecoder::ContextDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void CDecoder::FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void CDecoder::PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

CDecoder::CDecoder() = default;

CDecoder::~CDecoder() = default;

bool CDecoder::prepare()
{
    m_pAVCodec = avcodec_find_decoder(AV_CODEC_ID_H264);
    m_pCodecCtx.reset(m_pAVCodec ? avcodec_alloc_context3(m_pAVCodec) : nullptr);
    if (!m_pAVCodec || !m_pCodecCtx) {
        qDebug("m_pAVCodec == NULL||m_pCodecCtx == NULL");
        return false;
    }
    m_pCodecCtx->thread_count = kDecodingThreads;
    m_pCodecCtx->thread_type = FF_THREAD_SLICE;
    m_pCodecCtx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    // The decoder refuses a stream whose stated picture size is above the
    // limit before it allocates any picture of that size.
    m_pCodecCtx->max_pixels = streamPixelLimit().pixels;
    if (avcodec_open2(m_pCodecCtx.get(), m_pAVCodec, nullptr) < 0) {
        // The unopened context stays: decoding with it reports an error for
        // every access unit instead of failing silently.
        m_pAVCodec = nullptr;
        return false;
    }
    decoded_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!decoded_ || !packet_) {
        qDebug(" CDecoder avcodec_alloc_frame() == NULL ");
        return false;
    }
    qDebug("CDecoder::prepare()2");
    return true;
}

int CDecoder::decode(std::int64_t packetNumber, const QByteArray& payload, const PictureSink& sink)
{
    if (!m_pCodecCtx) {
        qDebug("m_pCodecCtx == NULL");
        prepare();
    }
    // Without a context nothing could take the bytes; keeping them would
    // grow the buffer with every payload.
    if (!m_pCodecCtx || !packet_ || !decoded_)
        return 0;
    int pictures = 0;
    units_.add(packetNumber, reinterpret_cast<const std::uint8_t*>(payload.constData()),
                std::size_t(payload.size()),
                [&](const std::uint8_t* unit, std::size_t size, std::int64_t number) {
                    pictures += decodeUnit(unit, size, number, sink);
                });
    return pictures;
}

int CDecoder::flush(const PictureSink& sink)
{
    if (!m_pCodecCtx || !packet_ || !decoded_)
        return 0;
    int pictures = 0;
    units_.finish([&](const std::uint8_t* unit, std::size_t size, std::int64_t number) {
        pictures += decodeUnit(unit, size, number, sink);
    });
    if (!avcodec_is_open(m_pCodecCtx.get()))
        return pictures;
    // An empty packet asks for every picture held for reordering; then the
    // decoder is reset for the next stream.
    if (avcodec_send_packet(m_pCodecCtx.get(), nullptr) == 0)
        pictures += receivePictures(sink);
    avcodec_flush_buffers(m_pCodecCtx.get());
    return pictures;
}

int CDecoder::decodeUnit(const std::uint8_t* data, std::size_t size, std::int64_t number, const PictureSink& sink)
{
    if (size > std::size_t(INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        return 0;
    // Not reference-counted: the decoder copies the unit, with padding.
    packet_->data = const_cast<std::uint8_t*>(data);
    packet_->size = int(size);
    packet_->pts = number;
    int pictures = 0;
    int result = avcodec_send_packet(m_pCodecCtx.get(), packet_.get());
    if (result == AVERROR(EAGAIN)) {
        pictures += receivePictures(sink);
        result = avcodec_send_packet(m_pCodecCtx.get(), packet_.get());
    }
    av_packet_unref(packet_.get());
    if (result < 0) {
        qDebug("Error while decoding frame.");
        return pictures;
    }
    return pictures + receivePictures(sink);
}

int CDecoder::receivePictures(const PictureSink& sink)
{
    int pictures = 0;
    for (;;) {
        const int result = avcodec_receive_frame(m_pCodecCtx.get(), decoded_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return pictures;
        if (result < 0) {
            qDebug("Error while decoding frame.");
            return pictures;
        }
        Tarnel::GImage picture;
        const bool converted = converter_.convert(*decoded_, picture);
        std::int64_t number = -1;
        if (decoded_->pts != AV_NOPTS_VALUE)
            number = decoded_->pts;
        else if (decoded_->best_effort_timestamp != AV_NOPTS_VALUE)
            number = decoded_->best_effort_timestamp;
        av_frame_unref(decoded_.get());
        if (converted) {
            sink(picture, number);
            ++pictures;
        }
    }
}
