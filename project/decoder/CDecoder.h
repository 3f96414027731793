#pragma once
// The H.264 picture decoder of the network stream. Payloads are pieces of an
// Annex-B byte stream; each access unit goes to the decoder as soon as it is
// whole, and the decoder answers its picture at once (slice threads and low
// delay: no frame-thread queue holds pictures back). Pictures come out
// converted to BGRA (type 24). One decoder belongs to one receive thread.

#include "framework/image/GImage.h"
#include "project/decoder/AccessUnitSplitter.h"
#include "project/decoder/BgraConverter.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

struct AVCodec;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;

class CDecoder {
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

    // Feeds one payload, numbered by the packet that carried it, and hands
    // every picture that became ready to `sink`, in display order. Answers
    // how many there were.
    int decode(std::int64_t packetNumber, const QByteArray& payload, const PictureSink& sink);

    // The stream ended or dropped: decodes the access unit in progress and
    // hands out every picture the decoder still holds, then waits for a new
    // stream. Answers how many pictures came out.
    int flush(const PictureSink& sink);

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

    int decodeUnit(const std::uint8_t* data, std::size_t size, std::int64_t number, const PictureSink& sink);
    int receivePictures(const PictureSink& sink);

    orvane::decoder::AccessUnitSplitter units_;

    const AVCodec* m_pAVCodec = nullptr;
    std::unique_ptr<AVCodecContext, ContextDeleter> m_pCodecCtx;
    std::unique_ptr<AVFrame, FrameDeleter> decoded_;
    std::unique_ptr<AVPacket, PacketDeleter> packet_;

    orvane::decoder::BgraConverter converter_;
};
