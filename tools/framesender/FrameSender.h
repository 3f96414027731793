#pragma once
// The peer side of a live stream: listens on the loopback address, waits for
// a receiver's greeting and streams packets to it.

#include "project/network/FramePacketParser.h"
#include "tools/framesender/FlightTrack.h"
#include "tools/framesender/FramePacketWriter.h"
#include "tools/framesender/GeotaggedPhotos.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::framestream {

struct SenderSettings {
    PayloadKind kind = PayloadKind::Jpeg;
    ByteOrder order = ByteOrder::Little;
    int count = 0;     // packets per connection; 0: until the receiver leaves
    double fps = 10;   // 0: as fast as the receiver takes them
    int width = 1280;  // of generated pictures
    int height = 720;
    int jpegQuality = 90;
    // Larger payloads are skipped: a receiver takes no more than its limit.
    std::uint32_t maxPayload = FramePacketParser::kMaxPayloadSize;
    // H.264 pictures larger than this go in payloads of this size; 0: each
    // picture in one payload.
    std::uint32_t payloadCap = 0;
    std::string cameraName = "SENDER";
    FlightTrack track;
    std::vector<std::string> accessUnits;  // the H.264 stream, one picture each
    // When not empty, these are sent once per connection (raw or JPEG) in
    // place of generated pictures, each with its own header; `count` then
    // sends only the first ones. Photos without a time of their own step
    // along the track's clock.
    std::vector<GeotaggedPhoto> photos;
};

class FrameSender {
public:
    explicit FrameSender(SenderSettings settings);
    ~FrameSender();
    FrameSender(const FrameSender&) = delete;
    FrameSender& operator=(const FrameSender&) = delete;

    // Listens on 127.0.0.1:`port` (0 picks a free port). On failure the
    // reason is in `error`.
    bool listen(std::uint16_t port, std::string& error);
    std::uint16_t port() const { return port_; }

    // Accepts one receiver, checks its greeting and streams to it until the
    // packet count is reached or the receiver leaves. False when the
    // receiver did not greet properly. For the last receiver the port is
    // closed as soon as it is taken, so nobody else connects only to be
    // dropped.
    bool serveOne(bool last = false);

private:
    std::string payload(int index) const;
    FrameFields fields(int index, double seconds) const;
    // The photo's path, or the generated picture's number, for messages.
    std::string pictureName(int index) const;
    int packetCount() const;
    bool stream(int peer) const;

    SenderSettings settings_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace orvane::framestream
