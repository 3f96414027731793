// Thumbnails decoded ahead on several threads come back in list order, each
// encoded as the one its path gives on its own, with gaps and failures where
// they were.

#include "project/dataset/ThumbnailReadAhead.h"
#include "project/frame/FrameImage.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>


using namespace orvane::test;

TEST(ThumbnailReadAhead, GivesEachPathsThumbnailInListOrder)
{
    // Runs of paths without a picture between pictures: a worker passing
    // over them must not take the slot of a picture not yet taken.
    std::vector<std::string> paths;
    for (int i = 0; i < 60; ++i) {
        if (i % 5 == 1 || i % 5 == 2 || i % 11 == 0) {
            paths.emplace_back();
            continue;
        }
        const std::string path = tempDir() + "/p" + std::to_string(i) + ".png";
        if (i % 13 != 4) {
            QImage picture(140 + i, 90 + 2 * i, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 6, 255, 200));
            ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        }
        paths.push_back(path);
    }

    for (int round = 0; round < 3; ++round) {
        ThumbnailReadAhead ahead(paths);
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            const std::string thumbnail = ahead.next();
            const std::string alone = path.empty() ? std::string() : encodeThumbnail(readThumbnail(path));
            EXPECT_EQ(thumbnail, alone);
        }
    }
    // Dropped before every thumbnail was taken: the workers stop.
    ThumbnailReadAhead abandoned(paths);
    abandoned.next();
}
