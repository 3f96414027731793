#pragma once
// Turns decoded pictures into 32-bit BGRA images, scaling straight into the
// image's own buffer. The scaler is kept from picture to picture and rebuilt
// only when the picture geometry or pixel format changes. Nothing is
// reduced here: the scaler answers the picture at its own size, so its
// filter is no rule for shrinking pictures.

#include "framework/image/GImage.h"

#include <memory>
#include <vector>

struct AVFrame;
struct SwsContext;

namespace orvane::decoder {

class BgraConverter {
public:
    BgraConverter();
    ~BgraConverter();
    BgraConverter(const BgraConverter&) = delete;
    BgraConverter& operator=(const BgraConverter&) = delete;

    // Converts `frame` into a new image of type 24 that owns its pixels and
    // becomes `picture`. False when the picture cannot be converted.
    bool convert(const AVFrame& frame, Tarnel::GImage& picture);

private:
    struct ScalerDeleter {
        void operator()(SwsContext* context) const;
    };

    bool prepareScaler(const AVFrame& frame);
    bool scale(const AVFrame& frame, Tarnel::GImage& scaled);

    std::unique_ptr<SwsContext, ScalerDeleter> scaler_;
    int width_ = 0;
    int height_ = 0;
    int format_ = -1;
    // Rows of pictures whose width the scaler would overrun, reused.
    std::vector<unsigned char> padded_;
};

}  // namespace orvane::decoder
