// The thumbnail list of frames: item texts and icons, deleting a selection,
// opening an image from the list.

#include "dialogs/frames/OrvaneFrameItem.h"
#include "dialogs/frames/OrvaneFrameListWidget.h"
#include "project/frame/OrvaneFrame.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/UrlCatcher.h"

#include <gtest/gtest.h>

using namespace orvane::test;

namespace {

SPtr<OrvaneFrame> frameOf(int id, const std::string& path, bool thumbnail)
{
    auto frame = std::make_shared<OrvaneFrame>(id, 0.0);
    frame->_imagePath = path;
    if (thumbnail) {
        Tarnel::GImage picture(16, 12, 16);
        std::fill(picture.data, picture.data + picture.byteSize(), 200);
        frame->setImage(picture, 1);
    }
    return frame;
}

}  // namespace

TEST(FrameList, ItemsShowTheFileNameAndTheThumbnail)
{
    guiApp();
    OrvaneFrameListWidget list(nullptr, {frameOf(0, "/data/flight 2/DJI_0001.JPG", true)});
    list.addFrames({frameOf(1, "/data/DJI_0002.JPG", false), frameOf(2, "no-folder.jpg", true)});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.viewMode(), QListView::IconMode);
    EXPECT_EQ(list.iconSize(), QSize(80, 80));
    EXPECT_EQ(list.gridSize(), QSize(90, 90));

    EXPECT_EQ(list.item(0)->text(), "DJI_0001.JPG");
    EXPECT_EQ(list.item(0)->toolTip(), "/data/flight 2/DJI_0001.JPG");
    EXPECT_EQ(list.item(0)->statusTip(), "/data/flight 2/DJI_0001.JPG");
    EXPECT_FALSE(list.item(0)->icon().isNull());
    const QImage shown = list.item(0)->icon().pixmap(16, 12).toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(200, 200, 200));
    EXPECT_EQ(list.item(2)->text(), "no-folder.jpg");

    const auto frames = list.frames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1]->_imagePath, "/data/DJI_0002.JPG");
}

TEST(FrameList, RemovesExactlyTheSelectedItems)
{
    guiApp();
    std::vector<SPtr<OrvaneFrame>> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(frameOf(i, "/d/" + std::to_string(i) + ".jpg", false));
    OrvaneFrameListWidget list(nullptr, frames);
    list.removeSelected();
    EXPECT_EQ(list.count(), 8);

    for (int i = 2; i < 7; ++i)
        list.item(i)->setSelected(true);
    list.removeSelected();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->text(), "7.jpg");
    EXPECT_EQ(frames[3].use_count(), 1) << "a deleted item lets its frame go";
}

TEST(FrameList, DoubleClickOpensTheImageFile)
{
    guiApp();
    UrlCatcher catcher;
    OrvaneFrameListWidget list(nullptr, {frameOf(0, "/data/a b.jpg", false)});
    emit list.itemDoubleClicked(list.item(0));
    ASSERT_EQ(catcher.opened().size(), 1u);
    EXPECT_EQ(catcher.opened()[0], QUrl::fromLocalFile("/data/a b.jpg"));
}
