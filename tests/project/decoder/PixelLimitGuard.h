#pragma once
// Sets the program's "Dataset.MaxPixels" while it lives and puts the value
// it had back, so tests that lower the limit leave the next test alone.

#include "framework/config/Config.h"

namespace orvane::test {

class PixelLimitGuard {
public:
    // 250 megapixels: the program's own default, stored when nothing set
    // the key before.
    explicit PixelLimitGuard(int pixels)
        : value_(Tarnel::Config::Instance().GetInt("Dataset.MaxPixels", 250000000)), saved_(value_)
    {
        value_ = pixels;
    }
    ~PixelLimitGuard() { value_ = saved_; }
    PixelLimitGuard(const PixelLimitGuard&) = delete;
    PixelLimitGuard& operator=(const PixelLimitGuard&) = delete;

    void set(int pixels) { value_ = pixels; }

private:
    int& value_;
    const int saved_;
};

}  // namespace orvane::test
