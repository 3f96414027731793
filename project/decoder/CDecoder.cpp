#include "project/decoder/CDecoder.h"

#include "project/decoder/FfmpegLog.h"
#include "project/frame/OrvaneLog.h"
#include "project/network/PayloadPicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace {

// One decoding thread. With slice threads the decoder reports damage only
// in a picture's first slice: a picture cut after it would come out
// looking whole. Decoding itself gives no picture any later.
constexpr int kDecodingThreads = 1;

// Units whose packet number is remembered: far more than pictures the
// decoder holds back for reordering.
constexpr std::size_t kUnitsRemembered = 64;

// The decoder checks its own allocation, whose rows are padded to a multiple
// of up to 64 pixels, against its pixel bound; rows of the tallest picture
// it takes get that much room above the stream's limit, which each picture
// is then held to exactly.
constexpr std::int64_t kAllocationSlack = std::int64_t(64) * 16384;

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

CDecoder::CDecoder()
{
    const PixelLimit limit = streamPixelLimit();
    limitPixels_ = limit.pixels;
    limitName_ = limit.name;
}

CDecoder::~CDecoder()
{
    tellDecodingErrors(errorLines_.takeHeldBack());
}

bool CDecoder::prepare()
{
    orvane::decoder::throttleFfmpegLog();
    codec_ = avcodec_find_decoder(AV_CODEC_ID_H264);
    context_.reset(codec_ ? avcodec_alloc_context3(codec_) : nullptr);
    if (!codec_ || !context_) {
        qDebug("m_pAVCodec == NULL||m_pCodecCtx == NULL");
        return false;
    }
    context_->thread_count = kDecodingThreads;
    context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    applyPixelLimit();
    if (avcodec_open2(context_.get(), codec_, nullptr) < 0) {
        // The unopened context stays: decoding with it reports an error for
        // every access unit instead of failing silently.
        codec_ = nullptr;
        return false;
    }
    decoded_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    if (!decoded_ || !packet_) {
        qDebug(" CDecoder avcodec_alloc_frame() == NULL ");
        return false;
    }
    return true;
}

void CDecoder::setPixelLimit(std::int64_t pixels, const std::string& name)
{
    limitPixels_ = pixels;
    limitName_ = name;
    applyPixelLimit();
}

void CDecoder::applyPixelLimit()
{
    // The decoder refuses a stream whose stated picture size is far above
    // the limit before it allocates any picture of that size.
    if (context_)
        context_->max_pixels =
            limitPixels_ > INT64_MAX - kAllocationSlack ? INT64_MAX : limitPixels_ + kAllocationSlack;
}

int CDecoder::decode(std::int64_t packetNumber, const QByteArray& payload, const PictureSink& sink)
{
    if (!context_) {
        qDebug("m_pCodecCtx == NULL");
        prepare();
    }
    // Without a context nothing could take the bytes; keeping them would
    // grow the buffer with every payload.
    if (!context_ || !packet_ || !decoded_)
        return 0;
    int pictures = 0;
    units_.add(
        packetNumber, reinterpret_cast<const std::uint8_t*>(payload.constData()), std::size_t(payload.size()),
        [&](const std::uint8_t* unit, std::size_t size, std::int64_t number) {
            if (stop_ && stop_->load())
                units_.stop();
            else
                pictures += decodeUnit(unit, size, number, sink);
        },
        [&] { pictures += unitWasCut(sink); });
    return pictures;
}

int CDecoder::flush(const PictureSink& sink)
{
    if (!context_ || !packet_ || !decoded_)
        return 0;
    int pictures = 0;
    units_.finish(decodingInto(pictures, sink));
    // The pictures held for reordering come out, and the decoder is reset
    // for the next stream.
    pictures += restart(sink);
    if (!streamShown_)
        tellSkippedPictures(nextUnit_ - streamFirstUnit_);
    streamFirstUnit_ = nextUnit_;
    streamShown_ = false;
    tellDecodingErrors(errorLines_.takeHeldBack());
    cutSaid_ = false;
    oversizeSaid_ = false;
    return pictures;
}

bool CDecoder::holdsReordered() const
{
    return context_ && context_->has_b_frames > 0 && unitsIn_ > picturesOut_;
}

int CDecoder::releaseUnit(const PictureSink& sink)
{
    if (!context_ || !packet_ || !decoded_)
        return 0;
    int pictures = 0;
    units_.release(decodingInto(pictures, sink));
    return pictures;
}

orvane::decoder::AccessUnitSplitter::UnitSink CDecoder::decodingInto(int& pictures, const PictureSink& sink)
{
    return [this, &pictures, &sink](const std::uint8_t* unit, std::size_t size, std::int64_t number) {
        pictures += decodeUnit(unit, size, number, sink);
    };
}

int CDecoder::drainReordered(const PictureSink& sink)
{
    if (!holdsReordered())
        return 0;
    const int pictures = restart(sink);
    // The decoder starts again at the next key picture: what it passes over
    // until then is told as for a stream joined between two.
    streamFirstUnit_ = nextUnit_;
    streamShown_ = false;
    return pictures;
}

int CDecoder::decodeUnit(const std::uint8_t* data, std::size_t size, std::int64_t number, const PictureSink& sink)
{
    if (size > std::size_t(INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE))
        return 0;
    const std::int64_t unit = nextUnit_++;
    packetOfUnit_[unit] = number;
    while (packetOfUnit_.size() > kUnitsRemembered)
        packetOfUnit_.erase(packetOfUnit_.begin());
    // Not reference-counted: the decoder copies the unit, with padding.
    packet_->data = const_cast<std::uint8_t*>(data);
    packet_->size = int(size);
    packet_->pts = unit;
    int pictures = 0;
    int result = avcodec_send_packet(context_.get(), packet_.get());
    if (result == AVERROR(EAGAIN)) {
        pictures += receivePictures(sink);
        result = avcodec_send_packet(context_.get(), packet_.get());
    }
    av_packet_unref(packet_.get());
    if (result >= 0)
        ++unitsIn_;
    if (result < 0) {
        tellDecodingErrors(errorLines_.occurred());
        // A stream far above the pixel limit fails here, when the decoder
        // would allocate its first picture: its size is told all the same.
        if (context_->width > 0 && context_->height > 0)
            sizeAllowed(context_->width, context_->height);
        // Pictures that refer to this one would be decoded from a stand-in.
        markDamaged(unit);
    } else {
        pictures += receivePictures(sink);
    }
    if (damagedFrom_)
        pictures += restart(sink);
    return pictures;
}

int CDecoder::receivePictures(const PictureSink& sink)
{
    int pictures = 0;
    for (;;) {
        const int result = avcodec_receive_frame(context_.get(), decoded_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return pictures;
        if (result < 0) {
            tellDecodingErrors(errorLines_.occurred());
            return pictures;
        }
        ++picturesOut_;
        std::int64_t unit = -1;
        if (decoded_->pts != AV_NOPTS_VALUE)
            unit = decoded_->pts;
        else if (decoded_->best_effort_timestamp != AV_NOPTS_VALUE)
            unit = decoded_->best_effort_timestamp;
        // Concealed parts, or a picture the decoder itself does not vouch
        // for.
        if (decoded_->decode_error_flags != 0 || (decoded_->flags & AV_FRAME_FLAG_CORRUPT) != 0)
            markDamaged(unit);
        // A picture decoded after a damaged one may refer to it.
        const bool damaged = damagedFrom_ && unit >= *damagedFrom_;
        if (!damaged && !streamShown_) {
            streamShown_ = true;
            tellSkippedPictures(std::max<std::int64_t>(0, unit - streamFirstUnit_));
        }
        Tarnel::GImage picture;
        const bool converted = !damaged && sizeAllowed(decoded_->width, decoded_->height) &&
                               converter_.convert(*decoded_, picture) && pillarbox_.apply(picture);
        av_frame_unref(decoded_.get());
        if (converted) {
            const auto packet = packetOfUnit_.find(unit);
            sink(picture, packet == packetOfUnit_.end() ? -1 : packet->second);
            ++pictures;
        }
    }
}

void CDecoder::markDamaged(std::int64_t serial)
{
    if (!damagedFrom_ || serial < *damagedFrom_)
        damagedFrom_ = serial;
}

int CDecoder::restart(const PictureSink& sink)
{
    int pictures = 0;
    if (avcodec_is_open(context_.get())) {
        // An empty packet asks for every picture held for reordering.
        if (avcodec_send_packet(context_.get(), nullptr) == 0)
            pictures += receivePictures(sink);
        avcodec_flush_buffers(context_.get());
    }
    unitsIn_ = 0;
    picturesOut_ = 0;
    damagedFrom_.reset();
    return pictures;
}

int CDecoder::unitWasCut(const PictureSink& sink)
{
    if (!cutSaid_) {
        cutSaid_ = true;
        orvaneLog().stream << tr("The live H.264 stream cut a picture at the end of a packet: from now "
                                          "on each picture waits until the next one begins, and pictures that "
                                          "refer to the cut one are left out until the next key picture.")
                                  .toUtf8()
                                  .constData();
    }
    if (nextUnit_ == 0)
        return 0;
    markDamaged(nextUnit_ - 1);
    return restart(sink);
}

bool CDecoder::sizeAllowed(int width, int height)
{
    if (pictureSizeBreach(QSize(width, height), {limitPixels_, limitName_}).empty())
        return true;
    // Said once: every picture of the stream would say it again.
    if (!oversizeSaid_) {
        oversizeSaid_ = true;
        pictureSizeAllowed(QSize(width, height), tr("H.264 stream").toLocal8Bit().toStdString(),
                           {limitPixels_, limitName_});
    }
    return false;
}

void CDecoder::tellDecodingErrors(std::uint64_t errors)
{
    if (errors == 1)
        qDebug("Error while decoding frame.");
    else if (errors > 1)
        qDebug("Error while decoding frame. (%llu times since the last such line)",
               static_cast<unsigned long long>(errors));
}

void CDecoder::tellSkippedPictures(std::int64_t pictures)
{
    if (pictures > 0)
        orvaneLog().stream << tr("%1 pictures of the live H.264 stream were skipped while waiting for a key "
                                          "picture.")
                                  .arg(pictures)
                                  .toUtf8()
                                  .constData();
}
