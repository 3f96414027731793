// The map point window: one cell per observing frame in a square-ish grid,
// each with the photograph marked at the observation and its reprojection.

#include "tests/support/gui/GuiTest.h"
#include "tests/support/TestEnv.h"
#include "tests/visualizer/scene/FakeScene.h"
#include "visualizer/scene3d/MapPointWidget.h"
#include "visualizer/widgets/ImageCellWidgets.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QImage>
#include <QLabel>

#include <cstring>
#include <vector>

using namespace orvane::test;

namespace {

// Opaque alpha is part of both constants because pixel() of an RGB32 image returns 0xFF in the top
// byte; without it no comparison below could match.
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF0000;

// A grey 3-channel picture of the given size.
Tarnel::GImage greyPicture(int width, int height)
{
    // Every channel is 100, so qGray of an unmarked pixel is exactly 100 as well, which the tests
    // use to tell the photograph from the marks.
    std::vector<unsigned char> bytes(size_t(width) * size_t(height) * 3, 100);
    return Tarnel::GImage(width, height, 16, bytes.data());
}

// Observations of one point at (0, 0, 10), seen straight ahead by frames at
// the origin: it projects to (320, 240).
struct Observed {
    // Must stay declared before the point, whose initialiser already calls addPoint on this map.
    SPtr<FakeMap> map = std::make_shared<FakeMap>();
    SPtr<FakePoint> point = map->addPoint({0, 0, 10});

    SPtr<FakeFrame> observer(std::uint64_t id, const Point2d& pixel)
    {
        auto frame = map->addFrame(id, {0, 0, 0});
        frame->lens = pinhole640();
        // The frame has this one feature, so the index 0 stored in seenBy below refers to it.
        // Colour and inverse depth stay zero, as only the pixel matters here.
        frame->features = {{pixel, {}, {}}};
        point->seenBy[id] = 0;
        return frame;
    }
};

// In grid order.
std::vector<GImageWidget*> cellsOf(MapPointWidget& widget)
{
    std::vector<GImageWidget*> cells;
    // A widget without a layout gives an empty list, and items that are not image cells are
    // skipped, so callers check the size before they index.
    if (QLayout* layout = widget.layout())
        for (int i = 0; i < layout->count(); ++i)
            if (auto* cell = dynamic_cast<GImageWidget*>(layout->itemAt(i)->widget()))
                cells.push_back(cell);
    return cells;
}

}  // namespace

TEST(MapPointWidget, OneCellPerObservingFrameInCeilSqrtColumns)
{
    guiApp();
    Observed scene;
    for (std::uint64_t id : {1, 2, 4, 5})
        scene.observer(id, {10, 20});
    // Counts as an observation but can give no cell: five observations, four cells.
    scene.point->seenBy[3] = 0;  // a frame the map does not have

    MapPointWidget widget(scene.map, scene.point);
    EXPECT_TRUE(widget.isVisible());
    auto* grid = qobject_cast<QGridLayout*>(widget.layout());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->count(), 4);
    // The column count comes from the observations, not from the cells: ceil(sqrt(5)) is 3, while
    // four cells alone would give 2. Frame 3 leaves no gap either, so frame 4 takes (0, 2) and
    // frame 5 wraps to (1, 0).
    const int want[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};  // 5 observations: 3 columns
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rows, columns;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        EXPECT_EQ(row, want[i][0]) << "cell " << i;
        EXPECT_EQ(column, want[i][1]) << "cell " << i;
        auto* cell = dynamic_cast<GImageWidget*>(grid->itemAt(i)->widget());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->minimumSize(), QSize(128, 128));
        EXPECT_EQ(cell->baseSize(), QSize(100, 100));
    }
}

TEST(MapPointWidget, APointNobodyObservesGivesAnEmptyHiddenWidget)
{
    guiApp();
    Observed scene;
    MapPointWidget widget(scene.map, scene.point);
    EXPECT_FALSE(widget.isVisible());
    EXPECT_TRUE(cellsOf(widget).empty());
}

TEST(MapPointWidget, CellShowsThePictureAtItsScaleWithTheMarks)
{
    guiApp();
    Observed scene;
    scene.observer(1, {10, 20})->picture = greyPicture(400, 300);
    MapPointWidget widget(scene.map, scene.point);
    const auto cells = cellsOf(widget);
    ASSERT_EQ(cells.size(), 1u);
    const GImageWidget& cell = *cells[0];
    // The centre of a 128 x 128 cell is (64, 64), so the picture's corner lies at (64 - 10, 64 -
    // 20) = (54, 44). The rectangle keeps the size 400 x 300, which means a scale of 1.
    EXPECT_EQ(cell.viewRect, QRectF(54, 44, 400, 300)) << "the observation at the cell's centre";
    const QImage shown = cell.pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(400, 300));
    // The cross is diagonal: this pixel is 5 right and 5 down from the observation (10, 20), the
    // next one 5 left and 5 down.
    EXPECT_EQ(shown.pixel(15, 25), kGreen) << "on the cross";
    EXPECT_EQ(shown.pixel(5, 25), kGreen) << "on the other arm";
    // One pixel short of the reprojection, because a thick line does not draw its end point; see
    // ThickLines.
    EXPECT_EQ(shown.pixel(319, 239), kRed) << "the reprojection line reaches (320, 240)";
    // At x = 200 the red line runs near y = 155, far below this pixel.
    EXPECT_EQ(qGray(shown.pixel(200, 20)), 100) << "elsewhere the photograph";
}

TEST(MapPointWidget, MarksNeverReachTheFramesOwnPixels)
{
    guiApp();
    Observed scene;
    std::vector<unsigned char> bgrx(64 * 48 * 4, 50);
    auto frame = scene.observer(1, {20, 20});
    frame->picture = Tarnel::GImage(64, 48, 24, bgrx.data());
    const Tarnel::GImage before(64, 48, 24, frame->picture.data);
    {
        // The inner scope destroys the widget before the bytes are compared, so the check covers
        // its whole life.
        MapPointWidget widget(scene.map, scene.point);
        const QImage shown = cellsOf(widget).at(0)->pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        // Proves that marks were drawn at all; without it unchanged bytes would say nothing.
        EXPECT_EQ(shown.pixel(25, 25), kGreen);
    }
    EXPECT_EQ(std::memcmp(frame->picture.data, before.data, before.byteSize()), 0);
}

TEST(MapPointWidget, AReprojectionOnTheObservationDrawsNoRedLine)
{
    guiApp();
    Observed scene;
    scene.observer(1, {320, 240})->picture = greyPicture(640, 480);
    MapPointWidget widget(scene.map, scene.point);
    const QImage shown = cellsOf(widget).at(0)->pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // Counts over the whole picture, since a stray red pixel could be anywhere.
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixel(x, y) == kRed;
    EXPECT_EQ(red, 0);
    // The cross is still there, 10 pixels out along its arm, so the missing red is not just an
    // unmarked picture.
    EXPECT_EQ(shown.pixel(330, 250), kGreen);
}

TEST(MapPointWidget, PicturesFromFilesGreyPicturesAndNone)
{
    guiApp();
    Observed scene;
    const QString file = QString::fromStdString(tempDir()) + "/photo.png";
    QImage photo(100, 80, QImage::Format_RGB32);
    photo.fill(qRgb(0, 0, 200));
    ASSERT_TRUE(photo.save(file));
    scene.observer(1, {50, 40})->imagePath = file.toStdString();
    // One byte per pixel: the marks can only be green if the picture is converted to colour before
    // they are drawn.
    std::vector<unsigned char> grey(64 * 48, 30);
    scene.observer(2, {50, 40})->picture = Tarnel::GImage(64, 48, 0, grey.data());
    scene.observer(3, {50, 40});  // neither pixels nor a file
    auto unobserved = scene.observer(4, {50, 40});
    unobserved->picture = greyPicture(64, 48);
    // The point's seenBy still names feature 0, which is gone now. The frame keeps its cell, but
    // the cell stays without a picture although the frame has one.
    unobserved->features.clear();  // no observation pixel

    MapPointWidget widget(scene.map, scene.point);
    const auto cells = cellsOf(widget);
    ASSERT_EQ(cells.size(), 4u);
    const QImage fromFile = cells[0]->pixmap.toImage();
    ASSERT_EQ(fromFile.size(), QSize(100, 80));
    EXPECT_EQ(fromFile.pixel(90, 10), qRgb(0, 0, 200));
    const QImage fromGrey = cells[1]->pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(fromGrey.size(), QSize(64, 48));
    // The line towards (320, 240) passes here too, at y of about 41.5 and three pixels wide, so
    // the green cross has to lie on top of the red.
    EXPECT_EQ(fromGrey.pixel(52, 42), kGreen) << "marks keep their colour on a grey picture";
    EXPECT_TRUE(cells[2]->pixmap.isNull());
    EXPECT_TRUE(cells[3]->pixmap.isNull());
}

TEST(MapPointWidget, ACellWithoutAPictureSaysWhy)
{
    guiApp();
    Observed scene;
    scene.observer(1, {50, 40})->picture = greyPicture(64, 48);
    scene.observer(2, {50, 40});  // a live frame whose picture is no longer kept
    scene.observer(3, {50, 40})->imagePath = tempDir() + "/gone.jpg";

    MapPointWidget widget(scene.map, scene.point);
    const auto cells = cellsOf(widget);
    ASSERT_EQ(cells.size(), 3u);
    // The path decides between the two notes: frame 2 has neither pixels nor a path, frame 3 names
    // a file that does not exist.
    const std::string want[] = {"", "Picture no longer kept", "Photo not readable"};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QLabel* note = cells[i]->findChild<QLabel*>();
        // A cell without a label and one with an empty label both count as having no note.
        EXPECT_EQ(note ? note->text().toStdString() : std::string(), want[i]) << "cell " << i;
    }
}

TEST(MapPointWidget, ThickLines)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(0xFF000000);
    MapPointWidget::drawThickLine(picture, {5, 5}, {5, 5}, kRed);
    EXPECT_EQ(picture.pixel(5, 5), 0xFF000000u) << "no pixel for a line of length 0";

    // Each step from x = 2 to x = 5 paints a 3 x 3 block, which together cover x from 1 to 6 and y
    // from 1 to 3.
    MapPointWidget::drawThickLine(picture, {2, 2}, {6, 2}, kRed);
    for (int x = 1; x <= 6; ++x)
        for (int y = 1; y <= 3; ++y)
            EXPECT_EQ(picture.pixel(x, y), kRed) << x << "," << y;
    EXPECT_EQ(picture.pixel(7, 2), 0xFF000000u) << "the end point itself is not drawn";
    EXPECT_EQ(picture.pixel(0, 2), 0xFF000000u);

    // Far outside the picture: clipped, and done at once.
    MapPointWidget::drawThickLine(picture, {10, 8}, {1e9f, 8}, kGreen);
    // The last column is reached although the line's end is a billion pixels away; stepping
    // through all of them would stall the test.
    EXPECT_EQ(picture.pixel(19, 8), kGreen);
    // Both ends lie above and to the left of the picture, so there is nothing to paint and the
    // call only has to return.
    MapPointWidget::drawThickLine(picture, {-5, -3}, {-1e9f, -1e9f}, kGreen);
}
