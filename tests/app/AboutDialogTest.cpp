// The about box: versions, texts and the link.

#include "app/AboutDialog.h"
#include "framework/config/Config.h"
#include "tests/support/RelocatedRun.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/support/gui/UrlCatcher.h"
#include "tests/visualizer/plugins/RecordedCalls.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace orvane::test;

namespace {

// The search goes through nested widgets too, and text() returns rich text as its source, so a
// link shows up with its tag.
QStringList labelTexts(AboutDialog& dialog)
{
    QStringList texts;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

}  // namespace

TEST(AboutDialog, NamesTheProgramAndTheEngineVersions)
{
    guiApp();
    usePluginFolder(true);
    // Set before the dialog is built, so the icon folder is known when its picture is loaded.
    Tarnel::Config::Instance().Insert("MainWindow.IconFolder", ":/icon");
    AboutDialog dialog;
    const QStringList texts = labelTexts(dialog);
    EXPECT_TRUE(texts.contains("OrvaneGUI 3.2.3, SDK 1.0.0")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Encapsulated SLAM and 3D reconstruction techniques"));
    EXPECT_TRUE(texts.contains("Related website:"));
    // Relies on the picture's label being the first one found; a label added ahead of it would
    // break this check.
    EXPECT_FALSE(dialog.findChildren<QLabel*>()[0]->pixmap(Qt::ReturnByValue).isNull());
}

TEST(AboutDialog, WithoutTheEngineTheVersionStopsAfterSdk)
{
    // The engine lies beside the test program; a copy elsewhere has none.
    if (ranAlone())
        return;
    guiApp();
    usePluginFolder(false);
    AboutDialog dialog;
    // contains() compares whole entries, so this also proves that nothing follows the space after
    // SDK.
    EXPECT_TRUE(labelTexts(dialog).contains("OrvaneGUI 3.2.3, SDK "));
}

TEST(AboutDialog, TheLinkOpensTheHelpPagesAndCloseCloses)
{
    guiApp();
    usePluginFolder(false);
    AboutDialog dialog;
    dialog.show();
    QLabel* link = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().startsWith("<a href"))
            link = label;
    ASSERT_NE(link, nullptr);
    // Must exist before the signal is sent, or the opened address would not be recorded.
    UrlCatcher catcher;
    // The part between the first two quotation marks is the link's target; sending the signal
    // directly stands in for a mouse click.
    emit link->linkActivated(link->text().section('"', 1, 1));
    ASSERT_EQ(catcher.opened().size(), 1u);
    // toLocalFile() is empty for an address that is not a file, so a web page would fail here.
    EXPECT_TRUE(catcher.opened()[0].toLocalFile().endsWith("/share/orvane/help/EN/Home.html"));

    QPushButton* close = dialog.findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "close");
    close->click();
    EXPECT_FALSE(dialog.isVisible());
}
