#pragma once
// The application object of a widget test process and a wait that keeps the
// event loop running. CTest runs the tests on the offscreen platform without
// a display, whatever the caller's shell holds; only the OpenGL tests run on
// the display that xvfb-run gives them, with "xcb".

#include <QRgb>

#include <functional>

class QApplication;
class QImage;

namespace orvane::test {

// Made on first use and kept for the life of the process.
QApplication& guiApp();

// Runs events until the condition holds or the deadline passes; true when it
// holds. The deadline is generous on purpose: a loaded machine is slow, and
// a met condition returns at once.
bool waitUntil(const std::function<bool()>& condition, int deadlineMs = 30000);

// Runs the application's own event loop, as the program's main does, until
// something quits it; false when nothing had by the deadline, or when it
// ended with an error code.
bool execQuitsWithin(int deadlineMs = 60000);

// How many pixels of the picture have the colour, each of red, green and
// blue within `tolerance`; alpha is not looked at.
int pixelsOf(const QImage& picture, QRgb colour, int tolerance = 8);

}  // namespace orvane::test
