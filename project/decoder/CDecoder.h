#pragma once
// The H.264 picture decoder of the network stream. Payloads are pieces of an
// Annex-B byte stream; each access unit goes to the decoder as soon as it is
// whole, and the decoder answers its picture at once (low delay: no
// frame-thread queue holds pictures back). Pictures come out converted to
// BGRA (type 24). One decoder belongs to one receive thread.
//
// A damaged picture never comes out: one the decoder had to conceal parts
// of, or one whose access unit proves to have been cut, is dropped, and so
// is every picture after it until the decoder has a picture that needs no
// earlier one (an IDR picture, or the picture a recovery point names).

#include "framework/image/GImage.h"
#include "project/decoder/AccessUnitSplitter.h"
#include "project/decoder/BgraConverter.h"
#include "project/decoder/LineThrottle.h"
#include "project/decoder/PillarboxCrop.h"

#include <QByteArray>
#include <QCoreApplication>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class CDecoder {
    Q_DECLARE_TR_FUNCTIONS(CDecoder)
public:
    // A picture that came out, and the number of the packet in which its
    // access unit began (-1 when that is unknown). The sink may keep the
    // picture.
    using PictureSink = std::function<void(Tarnel::GImage& picture, std::int64_t pictureNumber)>;

    CDecoder();
    ~CDecoder();
    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;

    // Sets up the H.264 decoder. Called by the owner once, and again by
    // decode() while the decoder is missing.
    bool prepare();

    // Pictures of more than `pixels` are dropped (and said once per stream,
    // naming the limit by `name`); the decoder allocates none much larger.
    // The program's stream limit until set.
    void setPixelLimit(std::int64_t pixels, const std::string& name);

    // The owner's stop request, read before each access unit: once it is
    // set, decode() drops the rest of its payload and returns; the next
    // payload is split afresh. `stop` must outlive the decoder.
    void setStopRequest(const std::atomic<bool>* stop) { stop_ = stop; }

    // Feeds one payload, numbered by the packet that carried it, and hands
    // every picture that became ready to `sink`, in display order. Answers
    // how many there were.
    int decode(std::int64_t packetNumber, const QByteArray& payload, const PictureSink& sink);

    // The stream ended or dropped: decodes the access unit in progress and
    // hands out every picture the decoder still holds, then waits for a new
    // stream. Answers how many pictures came out.
    int flush(const PictureSink& sink);

    // The stream went quiet. An access unit whose end only the next one
    // would tell waits (holdsUnit): releaseUnit takes it as whole and
    // decodes it. Pictures held back for reordering wait behind later ones
    // (holdsReordered): drainReordered hands them out, after which the
    // decoder gives pictures again from the stream's next key picture (the
    // pictures skipped until then are told). Each answers how many
    // pictures came out.
    bool holdsUnit() const { return units_.holdsPicture(); }
    bool holdsReordered() const;
    int releaseUnit(const PictureSink& sink);
    int drainReordered(const PictureSink& sink);

private:
    struct ContextDeleter {
        void operator()(AVCodecContext* context) const;
    };
    struct FrameDeleter {
        void operator()(AVFrame* frame) const;
    };
    struct PacketDeleter {
        void operator()(AVPacket* packet) const;
    };

    // A unit sink that decodes each unit, handing its pictures to `sink`
    // and counting them in `pictures`.
    orvane::decoder::AccessUnitSplitter::UnitSink decodingInto(int& pictures, const PictureSink& sink);
    int decodeUnit(const std::uint8_t* data, std::size_t size, std::int64_t packet, const PictureSink& sink);
    int receivePictures(const PictureSink& sink);
    // Pictures of units from `serial` on may be damaged.
    void markDamaged(std::int64_t serial);
    // Hands out the pictures the decoder holds of units before the damaged
    // one, then empties it: it gives pictures again from its next picture
    // that needs no earlier one.
    int restart(const PictureSink& sink);
    int unitWasCut(const PictureSink& sink);
    // False, and said once per stream, when a picture of that size is above
    // the pixel limit.
    bool sizeAllowed(int width, int height);
    void applyPixelLimit();
    // Decoding errors are told at most once a second, with their count.
    void tellDecodingErrors(std::uint64_t errors);
    // A stream joined between key pictures gives none before the next one
    // (or the picture a recovery point names); how many it skipped is told
    // when its first picture comes out, or when it ends without one.
    void tellSkippedPictures(std::int64_t pictures);

    orvane::decoder::AccessUnitSplitter units_;

    const AVCodec* codec_ = nullptr;
    std::unique_ptr<AVCodecContext, ContextDeleter> context_;
    std::unique_ptr<AVFrame, FrameDeleter> decoded_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;

    orvane::decoder::BgraConverter converter_;
    orvane::decoder::PillarboxCrop pillarbox_;

    // Units are numbered in decoding order; pictures carry that number
    // through the decoder and take their packet number from here.
    std::int64_t nextUnit_ = 0;
    // Units the decoder took and pictures it gave back since it was last
    // emptied: with reordering, the difference waits in it.
    std::int64_t unitsIn_ = 0;
    std::int64_t picturesOut_ = 0;
    std::map<std::int64_t, std::int64_t> packetOfUnit_;
    std::optional<std::int64_t> damagedFrom_;
    // The first unit of the stream under way, and whether a picture of it
    // came out.
    std::int64_t streamFirstUnit_ = 0;
    bool streamShown_ = false;

    std::int64_t limitPixels_ = 0;
    std::string limitName_;
    const std::atomic<bool>* stop_ = nullptr;
    orvane::decoder::LineThrottle errorLines_;
    // What was said of the stream under way.
    bool cutSaid_ = false;
    bool oversizeSaid_ = false;
};
