// The frame panel: the rows of a frame's data, one view per camera, the
// hand-over from other threads, pictures made panel-sized off the GUI
// thread, and frames whose pictures the panel never takes away.

#include "app/FrameVisualizer.h"
#include "app/ImageWidgets.h"
#include "app/InfomationViewer.h"
#include "app/PanelPictures.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/support/TestEnv.h"
#include "tests/support/decodes/CraftedJpegs.h"
#include "tests/support/decodes/JpegDecodes.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSplitter>
#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

using namespace orvane::test;

namespace {

// A frame whose answers the test sets; it notes on which threads its
// pictures are asked for, and may hold the asker at a gate.
class PanelFrame : public Tarnel::MapFrame {
public:
    PanelFrame(std::uint64_t id, int cameras) : MapFrame(id, 1234.5), cameras_(cameras) {}

    std::string type() override { return "PanelFrame"; }
    void call(const std::string& command, void* argument) override
    {
        if (command == "GetImagePath")
            *static_cast<std::string*>(argument) = path;
        else if (command == "ReleaseImage")
            ++releases;
    }
    int cameraNum() override { return cameras_; }
    int imageChannels(int) override { return bits; }
    Tarnel::Camera camera(int) override { return Tarnel::Camera({640, 480, 500, 500, 320, 240}); }
    Tarnel::GImage image(int, int channel) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            askedOn_.insert(std::this_thread::get_id());
        }
        if (gate.valid())
            gate.wait();
        return channel == 8 ? picture8 : picture;
    }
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

    // The threads its pictures were asked for on.
    std::set<std::thread::id> askedOn()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return askedOn_;
    }

    int bits = 2;
    Tarnel::GImage picture, picture8;
    std::string path;
    std::optional<Point3d> fix;
    std::atomic<int> releases{0};
    std::shared_future<void> gate;

private:
    int cameras_;
    std::mutex mutex_;
    std::set<std::thread::id> askedOn_;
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

// A picture of one colour in the frames' four-channel layout (blue, green,
// red, 255).
Tarnel::GImage solidPicture(int width, int height, QRgb colour)
{
    Tarnel::GImage image(width, height, 24);
    for (int i = 0; i < width * height; ++i) {
        unsigned char* p = image.data + 4 * i;
        p[0] = qBlue(colour);
        p[1] = qGreen(colour);
        p[2] = qRed(colour);
        p[3] = 255;
    }
    return image;
}

// A photo file of one colour, as a camera writes it.
std::string photoFile(const std::string& name, QRgb colour)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(colour);
    const std::string path = tempDir() + "/" + name;
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "JPEG", 95));
    return path;
}

// A photo frame of the file, holding its picture as the run leaves it.
SPtr<OrvaneFrame> makeFrameHolding(std::uint64_t id, const std::string& path)
{
    auto photo = std::make_shared<OrvaneFrame>(id, 0.5);
    photo->_imagePath = path;
    EXPECT_FALSE(photo->image(0, 0).empty());
    return photo;
}

// The colour in the middle of what the camera's view shows, once it shows
// anything (the panel is shown: a view makes its pixmap when it paints).
std::optional<QColor> shownColour(Tarnel::FrameVisualizer& panel, std::size_t camera = 0)
{
    if (panel.imageWidgets.size() <= camera || panel.imageWidgets[camera]->pixmap.isNull())
        return std::nullopt;
    const QImage shown = panel.imageWidgets[camera]->pixmap.toImage();
    return QColor(shown.pixel(shown.width() / 2, shown.height() / 2));
}

// Red, green and blue each within a JPEG's error of the colour.
bool near(const std::optional<QColor>& shown, QRgb colour)
{
    return shown && std::abs(shown->red() - qRed(colour)) < 12 && std::abs(shown->green() - qGreen(colour)) < 12 &&
           std::abs(shown->blue() - qBlue(colour)) < 12;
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
    panel.show();
    auto one = std::make_shared<PanelFrame>(1, 1);
    one->picture = bluePicture();
    panel.showFrame(one);
    ASSERT_EQ(panel.imageWidgets.size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return shownColour(panel).has_value(); }));
    EXPECT_EQ(*shownColour(panel), QColor(Qt::blue));

    auto three = std::make_shared<PanelFrame>(2, 3);
    three->picture = bluePicture();
    panel.showFrame(three);
    ASSERT_EQ(panel.imageWidgets.size(), 3u);
    EXPECT_EQ(panel.splitter->count(), 4);
    EXPECT_EQ(panel.splitter->widget(1), panel.imageWidgets[0]);
    EXPECT_EQ(panel.imageWidgets[2]->minimumHeight(), 128);
    EXPECT_TRUE(waitUntil([&] { return shownColour(panel, 2).has_value(); }));
}

// A picture as a camera takes it is scaled to the panel's size on the
// panel's own thread: the GUI thread neither asks for it nor converts it.
TEST(FramePanel, PicturesAreMadePanelSizedOffTheGuiThread)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    panel.show();
    panel.resize(200, 300);
    auto big = std::make_shared<PanelFrame>(1, 1);
    big->picture = solidPicture(4000, 3000, qRgb(255, 0, 0));
    panel.showFrame(big);
    ASSERT_TRUE(waitUntil([&] { return shownColour(panel).has_value(); }));
    EXPECT_EQ(*shownColour(panel), QColor(Qt::red));
    // Twice the panel (and no less than twice 256 pixels) at most, in the
    // picture's proportions.
    const QSize shown = panel.imageWidgets[0]->pixmap.size();
    EXPECT_LE(shown.width(), 512);
    EXPECT_LE(shown.height(), 600);
    EXPECT_GE(shown.width(), 500);
    EXPECT_NEAR(double(shown.width()) / shown.height(), 4.0 / 3.0, 0.01);
    EXPECT_FALSE(big->askedOn().count(std::this_thread::get_id()));

    // Small pictures are not enlarged; the channel-8 picture is used when
    // the frame asks for it.
    auto grey = std::make_shared<PanelFrame>(2, 1);
    grey->bits = 8;
    std::vector<unsigned char> level(5 * 4, 90);
    grey->picture8 = Tarnel::GImage(5, 4, 0, level.data());
    panel.showFrame(grey);
    ASSERT_TRUE(waitUntil([&] { return panel.imageWidgets[0]->pixmap.size() == QSize(5, 4); }));
    EXPECT_EQ(*shownColour(panel), QColor(90, 90, 90));
}

// While one picture is made, newer frames wait in one place: only the
// newest of a burst is asked for its picture, and it is what shows.
TEST(FramePanel, ABurstOfFramesCostsThePictureOfTheNewestOnly)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    panel.show();
    std::promise<void> opened;
    auto first = std::make_shared<PanelFrame>(1, 1);
    first->picture = solidPicture(8, 6, qRgb(255, 0, 0));
    first->gate = opened.get_future().share();
    panel.showFrame(first);
    ASSERT_TRUE(waitUntil([&] { return !first->askedOn().empty(); }));

    std::vector<SPtr<PanelFrame>> burst;
    for (int id = 2; id <= 20; ++id) {
        burst.push_back(std::make_shared<PanelFrame>(id, 1));
        burst.back()->picture = solidPicture(8, 6, id == 20 ? qRgb(0, 0, 255) : qRgb(0, 255, 0));
        panel.showFrame(burst.back());
    }
    opened.set_value();
    ASSERT_TRUE(waitUntil([&] { return shownColour(panel) == QColor(Qt::blue); }));
    for (const auto& frame : burst)
        EXPECT_EQ(frame->askedOn().empty(), frame != burst.back()) << "frame " << frame->_id;
}

// Work may still wait with the frame (the engine's queue): showing it, or
// the next one, leaves the frame's picture alone.
TEST(FramePanel, NeverTakesAPictureFromAFrame)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    panel.show();
    auto fromFile = std::make_shared<PanelFrame>(1, 1);
    fromFile->path = photoFile("a.jpg", qRgb(255, 0, 0));
    fromFile->picture = solidPicture(8, 6, qRgb(255, 0, 0));
    auto received = std::make_shared<PanelFrame>(2, 1);
    received->picture = solidPicture(8, 6, qRgb(0, 255, 0));
    auto photo = makeFrameHolding(3, photoFile("b.jpg", qRgb(0, 0, 255)));

    for (const SPtr<Tarnel::MapFrame>& frame : std::vector<SPtr<Tarnel::MapFrame>>{fromFile, received, photo, fromFile})
        panel.showFrame(frame);
    ASSERT_TRUE(waitUntil([&] { return near(shownColour(panel), qRgb(255, 0, 0)); }));
    // An empty frame clears the current one and leaves the display alone.
    panel.showFrame(nullptr);
    EXPECT_EQ(panel.curFrame, nullptr);
    EXPECT_TRUE(near(shownColour(panel), qRgb(255, 0, 0)));
    EXPECT_EQ(fromFile->releases.load(), 0);
    EXPECT_EQ(received->releases.load(), 0);
    EXPECT_FALSE(photo->loadedImage().empty());
}

// A photo chosen in the frame list that holds no picture is read from its
// file for the panel, and the frame stays without it.
TEST(FramePanel, APhotoWithoutItsPictureIsShownFromItsFileAndStaysWithout)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    panel.show();
    auto photo = std::make_shared<OrvaneFrame>(1, 0.5);
    photo->_imagePath = photoFile("c.jpg", qRgb(0, 0, 255));
    panel.showFrame(photo);
    ASSERT_TRUE(waitUntil([&] { return near(shownColour(panel), qRgb(0, 0, 255)); }));
    EXPECT_TRUE(photo->loadedImage().empty());
}

// Frames of a run are taken as they arrive, from the thread that delivers
// them: what the photo holds then is shown, even when the engine lets go of
// it before the panel shows the frame. A photo the engine was done with
// before it arrived shows its thumbnail: its file is not read again.
TEST(FramePanel, AnArrivedPhotoShowsWhatItHeldAndItsFileIsNotReadAgain)
{
    guiApp();
    Tarnel::FrameVisualizer panel;
    panel.show();
    auto held = makeFrameHolding(1, photoFile("d.jpg", qRgb(255, 0, 0)));
    auto done = std::make_shared<OrvaneFrame>(2, 1.0);
    done->_imagePath = photoFile("e.jpg", qRgb(0, 0, 255));
    done->setImage(solidPicture(128, 96, qRgb(0, 255, 0)), 1);

    std::thread([&] { panel.frameArrived(held); }).join();
    held->call("ReleaseImage", nullptr);
    panel.showArrivedFrame(held);
    EXPECT_TRUE(waitUntil([&] { return near(shownColour(panel), qRgb(255, 0, 0)); }));

    std::thread([&] { panel.frameArrived(done); }).join();
    panel.showArrivedFrame(done);
    EXPECT_TRUE(waitUntil([&] { return near(shownColour(panel), qRgb(0, 255, 0)); }));
    EXPECT_TRUE(done->loadedImage().empty());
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

// At Quit the panel goes while a photo's picture is being decoded for it:
// the decode is told to stop, so the panel, and the program with it, end
// at once.
TEST(FramePanel, PicturesStopTheDecodeUnderWayWhenTheyGo)
{
    const std::string path = caseDir() + "/photo.jpg";
    writeFile(path, manyScanJpeg(256, 192, 1));
    auto frame = std::make_shared<OrvaneFrame>(1, 0);
    frame->_imagePath = path;

    HeldDecodes held([] { return DecodeRun::stopRequested(); });
    QObject context;
    auto pictures = std::make_unique<PanelPictures>(&context, [] {});
    pictures->request(frame);
    ASSERT_TRUE(held.waitForOne());
    pictures.reset();
    EXPECT_TRUE(held.released());
}
