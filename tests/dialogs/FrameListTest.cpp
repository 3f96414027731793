// The frame list: items with names, tips and thumbnails, the opener, the
// progress dialog, and removal.

#include "dialogs/frames/OrvaneFrameItem.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "dialogs/frames/ThumbnailLoader.h"
#include "framework/config/Config.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/support/TestEnv.h"
#include "tests/support/decodes/CraftedJpegs.h"
#include "tests/support/decodes/JpegDecodes.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace orvane::test;

namespace {

SPtr<OrvaneFrame> frameAt(const std::string& path, Tarnel::GImage thumbnail = Tarnel::GImage())
{
    auto frame = std::make_shared<OrvaneFrame>(1, 0);
    frame->_imagePath = path;
    if (!thumbnail.empty())
        frame->setImage(thumbnail, 1);
    return frame;
}

std::vector<SPtr<OrvaneFrame>> frames(int count)
{
    std::vector<SPtr<OrvaneFrame>> made;
    for (int i = 0; i < count; ++i)
        made.push_back(frameAt("/flight/img" + std::to_string(i) + ".jpg"));
    return made;
}

// The folder the window gives its icons, with a grey picture of our own.
void greyDefaultIcon()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(QString::fromStdString(tempDir() + "/image.png")));
    Tarnel::Config::Instance().Insert("MainWindow.IconFolder", tempDir());
}

QImage onScreen(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint(0, 0));
    return window->windowHandle()
        ->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

}  // namespace

TEST(FrameList, ItemsShowTheFileNameAndTheWholePathAsTips)
{
    guiApp();
    greyDefaultIcon();
    OrvaneFrameListWidget list(nullptr, {frameAt("/data/航拍 1/DJI_0001.JPG"), frameAt("bare.jpg")});
    ASSERT_EQ(list.count(), 2);
    QListWidgetItem* item = list.item(0);
    EXPECT_EQ(item->text(), "DJI_0001.JPG");
    EXPECT_EQ(item->toolTip(), QString::fromUtf8("/data/航拍 1/DJI_0001.JPG"));
    EXPECT_EQ(item->statusTip(), item->toolTip());
    EXPECT_EQ(list.item(1)->text(), "bare.jpg");
    // Without a thumbnail the item shows the folder's picture icon.
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_EQ(list.gridSize(), QSize(90, 90));
    EXPECT_EQ(list.QListWidget::iconSize(), QSize(80, 80));
    EXPECT_EQ(list.viewMode(), QListView::IconMode);

    UrlCatcher catcher;
    list.itemDoubleClickedSlot(item);
    ASSERT_EQ(catcher.opened().size(), 1u);
    EXPECT_EQ(catcher.opened()[0].toLocalFile(), QString::fromUtf8("/data/航拍 1/DJI_0001.JPG"));
}

TEST(FrameList, ThumbnailsShowInTheirStoredOrderAndAreHeldOnce)
{
    guiApp();
    Tarnel::GImage rgb(2, 2, 16);
    for (int i = 0; i < 4; ++i) {
        rgb.data[3 * i] = 255;
        rgb.data[3 * i + 1] = 0;
        rgb.data[3 * i + 2] = 0;
    }
    OrvaneFrameListWidget list(nullptr, {});
    new OrvaneFrameItem(frameAt("/a.jpg", rgb), &list);
    EXPECT_EQ(QColor(list.item(0)->icon().pixmap(2, 2).toImage().pixel(0, 0)), QColor(Qt::red));

    // A thumbnail as frames hold them (blue, green, red, alpha): the icon
    // shows the frame's own pixels, so thousands of thumbnails are held
    // once, not again by their icons.
    Tarnel::GImage bgra(2, 2, 24);
    for (int i = 0; i < 4; ++i) {
        const unsigned char pixel[] = {255, 0, 0, 255};
        std::memcpy(bgra.data + 4 * i, pixel, 4);
    }
    new OrvaneFrameItem(frameAt("/b.jpg", bgra), &list);
    const QImage shown = list.item(1)->icon().pixmap(2, 2).toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(Qt::blue));
    EXPECT_EQ(shown.constBits(), bgra.data);
}

// Painting the list reads no file: a thumbnail saved beside a project is
// read on the list's own thread, the default icon standing in meanwhile, and
// shows once it is read.
TEST(FrameList, ThumbnailsAreReadOffTheGuiThreadAndShownOnceRead)
{
    guiApp();
    greyDefaultIcon();
    const std::string folder = tempDir() + "/thumbnail";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    QImage saved(128, 96, QImage::Format_RGB32);
    saved.fill(Qt::red);
    ASSERT_TRUE(saved.save(QString::fromStdString(folder + "/a.png")));
    SPtr<OrvaneFrame> frame = frameAt("/photos/a.png");
    frame->setThumbnailFolder(std::make_shared<const std::string>(folder));

    OrvaneFrameListWidget list(nullptr, {frame});
    EXPECT_EQ(QColor(list.item(0)->icon().pixmap(8, 8).toImage().pixel(4, 4)), QColor(Qt::gray))
        << "the GUI thread read the thumbnail";
    list.resize(200, 200);
    list.show();
    EXPECT_TRUE(waitUntil([&] { return pixelsOf(onScreen(list.viewport()), qRgb(255, 0, 0)) > 1000; }));
}

TEST(FrameList, AddsUnderAProgressDialogAndRemovesTheSelection)
{
    guiApp();
    OrvaneFrameListWidget list(nullptr, {});
    EXPECT_TRUE(list.addFrames(frames(12)));
    EXPECT_EQ(list.count(), 12);
    EXPECT_TRUE(list.addFrames({}));
    EXPECT_EQ(list.count(), 12);

    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ContiguousSelection);
    list.removeSelected();
    EXPECT_EQ(list.count(), 12);
    for (int i = 3; i < 8; ++i)
        list.item(i)->setSelected(true);
    const SPtr<OrvaneFrame> removed = list.frames()[5];
    list.removeSelected();
    ASSERT_EQ(list.count(), 7);
    EXPECT_EQ(list.item(3)->text(), "img8.jpg");
    EXPECT_EQ(removed.use_count(), 1) << "a deleted item lets its frame go";
    const auto left = list.frames();
    ASSERT_EQ(left.size(), 7u);
    EXPECT_EQ(left[3]->_imagePath, "/flight/img8.jpg");
}

TEST(FrameList, CancellingKeepsTheItemsMadeSoFar)
{
    guiApp();
    OrvaneFrameListWidget list(nullptr, {});
    // Cancel as soon as the dialog shows a value past two.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            if (dialog->value() >= 3)
                dialog->cancel();
    });
    cancel.start(0);
    list.addFrames(frames(2000));
    EXPECT_GE(list.count(), 3);
    EXPECT_LT(list.count(), 2000);
}

TEST(FrameList, AListFilledAnewShowsItsFirstItems)
{
    guiApp();
    OrvaneFrameListWidget list(nullptr, {});
    list.resize(200, 300);
    list.show();
    list.addFrames(frames(3000));
    // Laid out a batch at a time: wait until it is all there.
    auto laidOut = [&] { return list.verticalScrollBar()->maximum() > 1400 * 90; };
    ASSERT_TRUE(waitUntil(laidOut));
    // The user went to the last item.
    list.setCurrentRow(list.count() - 1);
    list.scrollToItem(list.currentItem());
    ASSERT_TRUE(waitUntil([&] { return list.verticalScrollBar()->value() > 0; }));
    // As the window fills it: hidden meanwhile.
    list.clear();
    list.hide();
    list.addFrames(frames(3000));
    list.show();
    ASSERT_TRUE(waitUntil(laidOut));
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    EXPECT_EQ(list.itemAt(QPoint(20, 20)), list.item(0));
}

// At Quit the frame list's loader goes while a saved thumbnail is being
// decoded (as one of a million scans would be for a minute): the decode is
// told to stop, so the loader, and the program with it, end at once.
TEST(FrameList, ThumbnailLoaderStopsTheDecodeUnderWayWhenItGoes)
{
    const std::string folder = caseDir() + "/thumbnail";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    writeFile(folder + "/photo.jpg", manyScanJpeg(128, 96, 1));
    const SPtr<OrvaneFrame> frame = frameAt(caseDir() + "/photo.jpg");
    frame->setThumbnailFolder(std::make_shared<const std::string>(folder));

    HeldDecodes held([] { return DecodeRun::stopRequested(); });
    QObject context;
    auto loader = std::make_unique<ThumbnailLoader>(&context, [] {});
    loader->request(frame);
    ASSERT_TRUE(held.waitForOne());
    loader.reset();
    EXPECT_TRUE(held.released());
}
