// The zoomable picture views: fit, zoom about the cursor, drag, resize, and
// the image viewer tab's named pictures.

#include "app/GImageWidet.h"
#include "app/ImageWidgets.h"
#include "visualizer/widgets/ImageCellWidgets.h"
#include "framework/config/ConfigWithType.h"
#include "tests/support/TestEnv.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>

#include <cmath>

using namespace orvane::test;

namespace {

// Drives the views directly: a test sets a pixmap, calls mouseDoubleClickEvent to get the fitted
// rectangle, sends wheel or mouse events and compares viewRect with rectangles worked out
// beforehand. The fit has to come first, because the zoomed and dragged rectangles are expected
// relative to it. The viewer tests go in through setNamedImage and setImage instead, and use
// grab() to force the paint that turns an announced picture into the view's pixmap. guiApp()
// precedes every widget and pixmap, as Qt needs an application object for both.
void expectRect(const QRectF& seen, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(seen.x(), expected.x(), 0.01) << what;
    EXPECT_NEAR(seen.y(), expected.y(), 0.01) << what;
    EXPECT_NEAR(seen.width(), expected.width(), 0.01) << what;
    EXPECT_NEAR(seen.height(), expected.height(), 0.01) << what;
}

// Builds the event with delta as the vertical angle, 120 for one notch, and an empty pixel delta.
// sendEvent delivers it synchronously, so viewRect can be read as soon as this returns.
void wheel(QWidget& view, const QPointF& at, int delta)
{
    QWheelEvent event(at, view.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

// Sets the member without raising imageChanged, so nothing is announced for loading and viewRect
// keeps its old value until a fit is asked for.
template <class View>
void givePicture(View& view, int w, int h)
{
    view.pixmap = QPixmap(w, h);
    view.pixmap.fill(Qt::red);
}

}  // namespace

TEST(ImageView, FitsThePictureWholeAndCentred)
{
    guiApp();
    struct Case {
        QSize widget, picture;
        QRectF expected;
    };
    // The smaller of the two side ratios sets the scale. In the first case 200/400 = 0.5 beats
    // 200/300, giving 200 by 150 with the 50 spare rows split into 25 above and 25 below. In the
    // second 100/300 wins, so the width is 133.333 and x is (400 - 133.333) / 2.
    const Case cases[] = {
        {{200, 200}, {400, 300}, {0, 25, 200, 150}},
        {{400, 100}, {400, 300}, {133.333, 0, 133.333, 100}},
        {{300, 300}, {300, 300}, {0, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        ShowMatWidget view;
        view.resize(c.widget);
        givePicture(view, c.picture.width(), c.picture.height());
        // The fit depends on the widget and picture sizes alone, so the handler is called with a
        // null event and must not read it.
        view.mouseDoubleClickEvent(nullptr);
        expectRect(view.viewRect, c.expected, "fit");
    }
}

TEST(ImageView, ZoomsAboutTheCursorAndNeverBelowTheFittedSize)
{
    guiApp();
    Tarnel::QImageWidget view;
    view.resize(200, 200);
    givePicture(view, 400, 300);
    view.mouseDoubleClickEvent(nullptr);

    const QPointF centre(100, 100);
    wheel(view, centre, 120);
    // One notch of 120 scales by exp(0.12), about 1.1275. The point under the cursor stays put:
    // the fitted left edge lies 100 from it and the top edge 75, and both distances grow by the
    // same factor.
    const double s = std::exp(0.12f);
    expectRect(view.viewRect, QRectF(100 - s * 100, 100 - s * 75, 200 * s, 150 * s), "one notch in");
    EXPECT_NEAR(view.viewRect.width() / 200.0, 1.1275, 0.0001);

    wheel(view, centre, -120);
    expectRect(view.viewRect, QRectF(0, 25, 200, 150), "one notch back");
    // The view is back at the fitted size here, so a further notch out may change neither its size
    // nor its position.
    wheel(view, centre, -120);
    expectRect(view.viewRect, QRectF(0, 25, 200, 150), "below the fitted size");
}

TEST(ImageView, DragsOnlyWhileAButtonIsDown)
{
    guiApp();
    Tarnel::GImageWidget view;
    view.resize(200, 200);
    givePicture(view, 200, 200);
    view.mouseDoubleClickEvent(nullptr);
    QTest::mouseMove(&view, QPoint(50, 50));
    expectRect(view.viewRect, QRectF(0, 0, 200, 200), "moved without a button");
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // Built by hand so that the move carries the held left button. The step from (50, 50) to (60,
    // 45) shifts the picture by (+10, -5) and leaves its size alone.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 45), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    expectRect(view.viewRect, QRectF(10, -5, 200, 200), "dragged");
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(60, 45));
    EXPECT_FALSE(view.pressed);
}

TEST(ImageView, PanelViewsRefitOnResizeAndMapPointViewsKeepTheirZoom)
{
    guiApp();
    struct Expected {
        const char* name;
        QSize baseSize;
        int minimumHeight;
        bool refits;
    };
    // Read from a plain QWidget, so the viewer's case checks that it leaves Qt's own default
    // untouched.
    const QSize defaultBaseSize = QWidget().baseSize();
    auto zoomThenResize = [](auto& view, const Expected& e) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(view.baseSize(), e.baseSize);
        EXPECT_EQ(view.minimumHeight(), e.minimumHeight);
        view.resize(200, 200);
        givePicture(view, 200, 200);
        view.mouseDoubleClickEvent(nullptr);
        view.show();
        // Two notches in make the rectangle differ from the fit; otherwise a kept zoom and a refit
        // would look alike after the resize.
        wheel(view, QPointF(100, 100), 240);
        const QRectF zoomed = view.viewRect;
        view.resize(300, 200);
        QApplication::processEvents();
        // A refit into 300 by 200 has scale min(300/200, 200/200) = 1, so the 200 wide picture is
        // centred with 50 free on either side.
        expectRect(view.viewRect, e.refits ? QRectF(50, 0, 200, 200) : zoomed, "after the resize");
    };
    Tarnel::QImageWidget panel;
    zoomThenResize(panel, {"frame panel view", {100, 100}, 128, true});
    Tarnel::GImageWidget panelHolding;
    zoomThenResize(panelHolding, {"frame panel view holding pixels", {100, 100}, 128, true});
    ShowMatWidget viewer;
    zoomThenResize(viewer, {"image viewer", defaultBaseSize, 0, true});
    QImageWidget mapPoint;
    zoomThenResize(mapPoint, {"map point view", {100, 100}, 128, false});
    GImageWidget mapPointHolding;
    zoomThenResize(mapPointHolding, {"map point view holding pixels", {100, 100}, 128, false});
}

TEST(ImageView, LoadsAnAnnouncedPictureFromItsFileAtTheNextPaint)
{
    guiApp();
    const QString file = QString::fromStdString(tempDir()) + "/photo.png";
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));

    ShowMatWidget view;
    view.resize(80, 80);
    view.imagePath = file;
    view.imageChanged = true;
    // grab() paints the widget at once without showing it, and that paint is what reads the file.
    view.grab();
    EXPECT_FALSE(view.imageChanged);
    EXPECT_EQ(view.pixmap.size(), QSize(40, 20));
    // The 40 by 20 picture doubles to 80 by 40, which leaves 20 rows above and below.
    expectRect(view.viewRect, QRectF(0, 20, 80, 40), "loaded");

    // A file that does not load only clears the flag.
    view.imagePath = QString::fromStdString(tempDir()) + "/missing.png";
    view.imageChanged = true;
    view.grab();
    EXPECT_FALSE(view.imageChanged);
    EXPECT_EQ(view.pixmap.size(), QSize(40, 20));
}

TEST(ImageViewer, ShowsNamedPicturesAndOffersEveryNameOnce)
{
    guiApp();
    GImageWidet viewer;
    viewer.resize(200, 240);
    // The three sizes differ, so the size of the pixmap tells which picture is on show.
    Tarnel::GImage first(4, 2, 16), second(6, 3, 16), other(2, 2, 0);

    EXPECT_TRUE(viewer.setNamedImage("features", first));
    EXPECT_EQ(viewer.nameCombo->count(), 1);
    EXPECT_EQ(viewer.nameCombo->currentText(), "features");
    EXPECT_TRUE(viewer.matWidget->imageChanged);
    EXPECT_EQ(viewer.matWidget->image.size(), QSize(4, 2));

    EXPECT_TRUE(viewer.setNamedImage("features", second));
    EXPECT_EQ(viewer.nameCombo->count(), 1);
    // The table's picture is replaced before the view painted: the view
    // still reads pixels that are alive.
    Tarnel::ConfigWithType<Tarnel::GImage>::Instance().Get("features") = Tarnel::GImage();
    viewer.matWidget->grab();
    EXPECT_EQ(viewer.matWidget->pixmap.size(), QSize(6, 3));

    EXPECT_TRUE(viewer.setNamedImage("depth", other));
    EXPECT_EQ(viewer.nameCombo->count(), 2);
    // A second name joins the list without taking over the view; only choosing it, as
    // combActivated does below, switches the picture.
    EXPECT_EQ(viewer.nameCombo->currentText(), "features");
    viewer.combActivated("depth");
    viewer.matWidget->grab();
    EXPECT_EQ(viewer.matWidget->pixmap.size(), QSize(2, 2));
}

TEST(ImageViewer, TakesOnlyColourAndGreyPictures)
{
    guiApp();
    GImageWidet viewer;
    EXPECT_FALSE(viewer.setImage(Tarnel::GImage(2, 2, 24)));
    // A refused picture must not be announced, or the next paint would try to show it.
    EXPECT_FALSE(viewer.matWidget->imageChanged);
    EXPECT_TRUE(viewer.setImage(Tarnel::GImage(2, 2, 16)));
    EXPECT_TRUE(viewer.setImage(Tarnel::GImage()));
}
