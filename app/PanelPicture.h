#pragma once
// What the frame panel shows of one camera's picture, made off the GUI
// thread: the picture the camera's channel bits choose, in natural colours,
// scaled down to fit the panel. The result owns its pixels, so the frame's
// picture may go as soon as it is made.

#include "framework/image/GImage.h"

#include <QImage>
#include <QSize>

// Whether the channel bits send the panel to the camera's channel-8 picture
// rather than `image`: bit 8 set, and neither bit 2 with a three-channel
// image nor bit 1 with a four-channel one.
bool wantsChannel8(int bits, const Tarnel::GImage& image);

// The picture shown for a camera whose channel bits are `bits`: three
// channels with bit 2 and four with bit 1 are held in blue-green-red order;
// any other picture (`image8` when wantsChannel8) is shown by its type
// code. Scaled to fit within `bound`, never enlarged. Null when there is
// nothing to show.
QImage panelPicture(const Tarnel::GImage& image, const Tarnel::GImage& image8, int bits, const QSize& bound);

// `picture` scaled to fit within `bound`, keeping its proportions, as a
// picture of its own; a picture that fits already is copied.
QImage fitWithin(const QImage& picture, const QSize& bound);
