// A picture of the started window in both languages, drawn on a real X
// display, kept in the build folder for the CI log.

#include "framework/config/Config.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <cstdio>

using namespace orvane::test;

namespace {

void shoot(const char* language, const QString& name)
{
    Tarnel::Config::Instance().Insert("MainWindow.Language", language);
    WindowHarness harness;
    ASSERT_TRUE(waitUntil([&] { return harness.window().isVisible() && harness.window().isActiveWindow(); }, 10000) ||
                harness.window().isVisible());
    const QImage picture = harness.window().grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 600);
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    const QString file = QString(ORVANE_SCREENSHOT_DIR) + "/" + name;
    ASSERT_TRUE(picture.save(file));
    std::printf("Screenshot of the main window: %s\n", file.toLocal8Bit().constData());
}

}  // namespace

TEST(Screenshot, MainWindowInEnglish)
{
    shoot("English", "main-window-English.png");
}

TEST(Screenshot, MainWindowInChinese)
{
    shoot("简体中文", "main-window-Chinese.png");
}
