#pragma once
// The H.264 picture decoder of the network stream. Payloads are pieces of an
// Annex-B byte stream in any cut; each call feeds one payload and answers the
// newest picture that became ready, converted to BGRA (type 24). One decoder
// belongs to one receive thread.

#include "framework/image/GImage.h"
#include "project/decoder/BgraConverter.h"
#include "project/decoder/StreamOrigins.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;

class CDecoder {
public:
    CDecoder();
    ~CDecoder();
    CDecoder(const CDecoder&) = delete;
    CDecoder& operator=(const CDecoder&) = delete;

    // Sets up the H.264 parser and decoder (4 frame threads). Called by the
    // owner once, and again by decode() while a part is missing.
    bool prepare();

    // Feeds one payload, tagged with the number of the packet that carried
    // it. True when a picture came out: `picture` is the newest one and
    // `pictureNumber` the number of the packet in which its access unit
    // began (-1 when the decoder lost it). Older pictures that became ready
    // in the same call are skipped, so a peer sending faster than the
    // decoder builds no backlog.
    bool decode(std::int64_t packetNumber, const QByteArray& payload, Tarnel::GImage& picture,
                std::int64_t& pictureNumber);

private:
    struct ContextDeleter {
        void operator()(AVCodecContext* context) const;
    };
    struct ParserDeleter {
        void operator()(AVCodecParserContext* parser) const;
    };
    struct FrameDeleter {
        void operator()(AVFrame* frame) const;
    };
    struct PacketDeleter {
        void operator()(AVPacket* packet) const;
    };

    void appendPayload(std::int64_t packetNumber, const QByteArray& payload);
    std::size_t parseAndDecode(std::size_t size);
    void restartParser();
    void sendPacket(const std::uint8_t* data, int size, std::int64_t number);
    void receiveFrames();

    // Bytes received and not yet handed to the parser, followed by zeroed
    // padding that FFmpeg's readers may touch.
    std::vector<std::uint8_t> m_stream;
    std::size_t m_streamSize = 0;
    // Trailing delimiter bytes at the end of m_stream kept from the parser.
    std::size_t m_heldBack = 0;
    // Stream offsets: of the first byte in m_stream, and of the first byte
    // of the next packet the parser will emit.
    std::uint64_t m_streamStart = 0;
    std::uint64_t m_parsedOffset = 0;
    orvane::decoder::StreamOrigins m_origins;

    const AVCodec* m_pAVCodec = nullptr;
    std::unique_ptr<AVCodecContext, ContextDeleter> m_pCodecCtx;
    std::unique_ptr<AVCodecParserContext, ParserDeleter> m_pCodecPaser;
    std::unique_ptr<AVFrame, FrameDeleter> m_decoded;
    std::unique_ptr<AVFrame, FrameDeleter> m_newest;
    std::unique_ptr<AVPacket, PacketDeleter> m_packet;
    bool m_haveNewest = false;

    orvane::decoder::BgraConverter m_converter;
};
