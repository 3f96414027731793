/*
 * Keeps one QApplication for the whole process and runs its events for tests. Both waits call
 * guiApp() first, so a test may begin with either, while pixelsOf works on the image alone.
 */
#include "tests/support/gui/GuiTest.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdlib>

namespace orvane::test {

QApplication& guiApp()
{
    // QApplication keeps references to argc and argv all its life, so they are static like the
    // object, which is never deleted.
    static int argc = 1;
    static char name[] = "orvane-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        // Qt sets the process locale from the environment; numbers in text
        // stay in the C form, as the program itself keeps them.
        std::setlocale(LC_NUMERIC, "C");
        return made;
    }();
    return *app;
}

bool waitUntil(const std::function<bool()>& condition, int deadlineMs)
{
    guiApp();
    return QTest::qWaitFor(condition, deadlineMs);
}

bool execQuitsWithin(int deadlineMs)
{
    guiApp();
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QApplication::exit(1);
    });
    deadline.start(deadlineMs);
    return QApplication::exec() == 0 && !timedOut;
}

int pixelsOf(const QImage& picture, QRgb colour, int tolerance)
{
    // In this format each pixel is one QRgb, so a row reads as an array whatever the picture's own
    // format. With tolerance 8, a red of 200 matches 192 to 208.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (std::abs(qRed(row[x]) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(row[x]) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(row[x]) - qBlue(colour)) <= tolerance)
                ++count;
        }
    }
    return count;
}

}  // namespace orvane::test
