#pragma once
// Generated pictures for a stream without a camera: each one is different
// (a bright block moves along a gradient), so a receiver can tell them apart.

#include <QImage>

#include <string>

namespace orvane::framestream {

// Picture number `index` of the given size, RGB888.
QImage makeTestPicture(int index, int width, int height);

// Red, green, blue per pixel, rows without padding.
std::string rawRgbPayload(const QImage& picture);

}  // namespace orvane::framestream
