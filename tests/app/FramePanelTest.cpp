// The frame panel: the rows of a frame's data, one view per camera, the
// hand-over from other threads, and the release of the previous picture.

#include "app/FrameVisualizer.h"
#include "app/ImageWidgets.h"
#include "app/InfomationViewer.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSplitter>
#include <QThread>

#include <atomic>
#include <optional>

using namespace orvane::test;

namespace {

// A frame whose answers the test sets.
class PanelFrame : public Tarnel::MapFrame {
public:
    PanelFrame(std::uint64_t id, int cameras) : MapFrame(id, 1234.5), cameras_(cameras) {}

    std::string type() override { return "PanelFrame"; }
    void call(const std::string& command, void* argument) override
    {
        if (command == "GetImagePath")
            *static_cast<std::string*>(argument) = path;
    }
    int cameraNum() override { return cameras_; }
    int imageChannels(int) override { return bits; }
    Tarnel::Camera camera(int) override { return Tarnel::Camera({640, 480, 500, 500, 320, 240}); }
    Tarnel::GImage image(int, int channel) override { return channel == 8 ? picture8 : picture; }
    bool setImage(const Tarnel::GImage& image, int idx) override
    {
        if (image.empty() && idx == 0)
            ++releases;
        return true;
    }
    int GPSNum() override { return fix ? 1 : 0; }
    bool lonLatAlt(Point3d& out, int) override
    {
        if (fix)
            out = *fix;
        return bool(fix);
    }

    int bits = 2;
    Tarnel::GImage picture, picture8;
    std::string path;
    std::optional<Point3d> fix;
    std::atomic<int> releases{0};

private:
    int cameras_;
};

QStringList rows(Tarnel::InfomationViewer& viewer)
{
    QStringList lines;
    for (int r = 0; r < viewer.rowCount(); ++r)
        lines << viewer.item(r, 0)->text() + "=" + viewer.item(r, 1)->text();
    return lines;
}

// Three channels in blue-green-red order: a pure blue pixel.
Tarnel::GImage bluePicture()
{
    Tarnel::GImage image(2, 1, 16);
    for (int i = 0; i < 2; ++i) {
        image.data[3 * i] = 255;
        image.data[3 * i + 1] = 0;
        image.data[3 * i + 2] = 0;
    }
    return image;
}

}  // namespace

TEST(FramePanel, ListsAFramesDataInNameOrder)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    auto frame = std::make_shared<PanelFrame>(42, 1);
    panel.showFrame(frame);
    const QStringList expected = {"Camera0.Channels=2",
                                  "Camera0.Info=" + QString::fromStdString(frame->camera(0).info()),
                                  "cameraNum=1",
                                  "id=42",
                                  "timestamp=1234.5",
                                  "type=PanelFrame"};
    EXPECT_EQ(rows(*panel.infoViewer), expected);
    EXPECT_EQ(panel.infoViewer->horizontalHeaderItem(0)->text(), "name");
    EXPECT_EQ(panel.infoViewer->item(0, 0)->flags(), Qt::ItemIsEditable);
}

TEST(FramePanel, AFrameOfTheDefaultKindHasThreeRowsAndNoView)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    panel.showFrame(std::make_shared<Tarnel::MapFrame>(7, 0.25));
    EXPECT_EQ(rows(*panel.infoViewer), QStringList({"id=7", "timestamp=0.25", "type=InvalidFrame"}));
    EXPECT_TRUE(panel.imageWidgets.empty());
}

TEST(FramePanel, RowsOnlyAccumulateAndANewRowRebuildsTheTable)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    auto first = std::make_shared<PanelFrame>(1, 0);
    panel.showFrame(first);
    QTableWidgetItem* idCell = panel.infoViewer->item(0, 1);
    panel.showFrame(std::make_shared<PanelFrame>(2, 0));
    EXPECT_EQ(panel.infoViewer->item(0, 1), idCell);
    EXPECT_EQ(idCell->text(), "2");

    auto located = std::make_shared<PanelFrame>(3, 0);
    located->fix = Point3d(8.123456789012345, 47.5, 410.25);
    panel.showFrame(located);
    EXPECT_EQ(rows(*panel.infoViewer), QStringList({"GPS0.LonLatAlt=8.123456789012,47.5,410.25", "GPSNum=1", "id=3",
                                                    "timestamp=1234.5", "type=PanelFrame"}));
    panel.showFrame(std::make_shared<PanelFrame>(4, 0));
    EXPECT_EQ(panel.infoViewer->rowCount(), 5);
}

TEST(FramePanel, ShowsEachCameraInItsOwnViewWithRedAndBlueInTheirPlace)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    auto one = std::make_shared<PanelFrame>(1, 1);
    one->picture = bluePicture();
    panel.showFrame(one);
    ASSERT_EQ(panel.imageWidgets.size(), 1u);
    const QImage shown = panel.imageWidgets[0]->pixmap.toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::blue));

    auto three = std::make_shared<PanelFrame>(2, 3);
    three->picture = bluePicture();
    panel.showFrame(three);
    ASSERT_EQ(panel.imageWidgets.size(), 3u);
    EXPECT_EQ(panel.splitter->count(), 4);
    EXPECT_EQ(panel.splitter->widget(1), panel.imageWidgets[0]);
    EXPECT_EQ(panel.imageWidgets[2]->minimumHeight(), 128);
}

TEST(FramePanel, FourChannelPicturesAreHeldAndShownAtTheNextPaint)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    auto frame = std::make_shared<PanelFrame>(1, 1);
    frame->picture = Tarnel::GImage(3, 2, 24);
    panel.showFrame(frame);
    Tarnel::GImageWidget& view = *panel.imageWidgets[0];
    EXPECT_TRUE(view.imageChanged);
    EXPECT_EQ(view.gimage.data, frame->picture.data);
    view.resize(30, 20);
    view.grab();
    EXPECT_EQ(view.pixmap.size(), QSize(3, 2));
    EXPECT_FALSE(view.imageChanged);

    // The channel-8 picture is used when the frame asks for it.
    auto grey = std::make_shared<PanelFrame>(2, 1);
    grey->bits = 8;
    grey->picture8 = Tarnel::GImage(5, 4, 0);
    panel.showFrame(grey);
    EXPECT_EQ(view.gimage.data, grey->picture8.data);
    EXPECT_EQ(view.pixmap.size(), QSize(5, 4));
}

TEST(FramePanel, ReleasesThePreviousPictureOnlyOfAFrameWithAFile)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    auto fromFile = std::make_shared<PanelFrame>(1, 0);
    fromFile->path = "/photos/a.jpg";
    auto received = std::make_shared<PanelFrame>(2, 0);

    panel.showFrame(fromFile);
    panel.showFrame(received);
    EXPECT_EQ(fromFile->releases.load(), 1);
    panel.showFrame(fromFile);
    EXPECT_EQ(received->releases.load(), 0);

    // An empty frame releases too, and leaves the display alone.
    const QStringList before = rows(*panel.infoViewer);
    panel.showFrame(nullptr);
    EXPECT_EQ(fromFile->releases.load(), 2);
    EXPECT_EQ(panel.curFrame, nullptr);
    EXPECT_EQ(rows(*panel.infoViewer), before);
}

TEST(FramePanel, FramesFromOtherThreadsEndWithTheNewestShown)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    QThread* worker = QThread::create([&] {
        for (int id = 1; id <= 50; ++id)
            panel.showFrame(std::make_shared<PanelFrame>(id, 0));
    });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_EQ(panel.infoViewer->rowCount(), 0);
    ASSERT_TRUE(waitUntil([&] { return rows(*panel.infoViewer).contains("id=50"); }));
}
