// The layer tree: check boxes bound to integer settings.

#include "app/ShowLayerWidget.h"
#include "framework/commands/Commands.h"
#include "framework/config/Config.h"
#include "tests/support/gui/GuiTest.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace orvane::test;

namespace {

// Checks both directions between check boxes and integer settings: building the tree reads the
// settings into the boxes, and a changed box writes its setting, sends LayerUpdate and emits
// signalStatusChanged. Settings are fetched by reference with 2, the value of Qt::Checked, as the
// default, so an unset key counts as fully on. Items are looked up by tool tip, which holds the
// setting's key. The listener is registered before the tree is built, or a command sent during
// construction would go unheard.
int& setting(const char* key)
{
    return Tarnel::Config::Instance().GetInt(key, 2);
}

// Visits the whole tree, children included, and returns null when no item carries the key.
QTreeWidgetItem* findItem(ShowLayerWidget& tree, const QString& key)
{
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it)
        if ((*it)->toolTip(0) == key)
            return *it;
    return nullptr;
}

QStringList heardLines;
void listen(void*, std::string command, std::string parameters)
{
    heardLines << QString::fromStdString(command + " " + parameters);
}

}  // namespace

TEST(LayerTree, HasTheLayersInOrderAllOnAndSendsNothingWhileBuilt)
{
    guiApp();
    Tarnel::Commands::Instance().RegisterCommand("LayerUpdate", &listen, nullptr);
    ShowLayerWidget tree;
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QStringList seen;
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it) {
        const QTreeWidgetItem* parent = (*it)->parent();
        // One string holds the parent's key, own key, label and check state, so the list checks
        // nesting and order too. "SLAM.All/SLAM.GPSOffset:GPS:2" shows that a label can differ
        // from its key.
        seen << (parent ? parent->toolTip(0) + "/" : QString()) + (*it)->toolTip(0) + ":" + (*it)->text(0) + ":" +
                    QString::number((*it)->checkState(0));
    }
    const QStringList expected = {
        "Root:Root:2",
        "Root/SLAM.All:SLAM:2",
        "SLAM.All/SLAM.Frames:Frames:2",
        "SLAM.All/SLAM.Trajectory:Trajectory:2",
        "SLAM.All/SLAM.PointCloud:PointCloud:2",
        "SLAM.All/SLAM.Connects:Connects:2",
        "SLAM.All/SLAM.GPSOffset:GPS:2",
        "SLAM.All/SLAM.CurrentFrame:CurrentFrame:2",
        "Root/MainWindow.FrameStatus:FrameStatus:2",
        "Root/MainWindow.Terrain:Terrain:2",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(heardLines.isEmpty());
    EXPECT_TRUE(tree.isHeaderHidden());
    // Relabelling in the installed language is no click: nothing is sent.
    EXPECT_TRUE(tree.changeLanguage());
    EXPECT_TRUE(heardLines.isEmpty());
}

TEST(LayerTree, AClickWritesTheSettingSendsTheCommandAndSignals)
{
    guiApp();
    Tarnel::Commands::Instance().RegisterCommand("LayerUpdate", &listen, nullptr);
    ShowLayerWidget tree;
    QSignalSpy spy(&tree, &ShowLayerWidget::signalStatusChanged);
    QTreeWidgetItem* frames = findItem(tree, "SLAM.Frames");
    // Changing the state from code takes the same path as a click, so it must send exactly one
    // command and one signal.
    frames->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(setting("SLAM.Frames"), 0);
    EXPECT_EQ(heardLines, QStringList({"LayerUpdate SLAM.Frames"}));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), "SLAM.Frames");
    EXPECT_EQ(spy[0][1].toInt(), 0);
    // Only the clicked item changes.
    EXPECT_EQ(setting("SLAM.All"), 2);
    EXPECT_EQ(findItem(tree, "SLAM.All")->checkState(0), Qt::Checked);
}

TEST(LayerTree, StartsFromTheSettings)
{
    guiApp();
    Tarnel::Config::Instance().Insert("SLAM.All", "0");
    // 5 lies outside Qt's check states, which run from 0 to 2. The item is then expected to have
    // no check state at all, not one rounded to the nearest.
    Tarnel::Config::Instance().Insert("MainWindow.Terrain", "5");
    Tarnel::Config::Instance().Insert("SLAM.Trajectory", "1");
    ShowLayerWidget tree;
    // The children at 2 lift the unticked parent to partly on; the setting
    // itself stays 0 until the user clicks.
    QTreeWidgetItem* slam = findItem(tree, "SLAM.All");
    EXPECT_EQ(slam->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(setting("SLAM.All"), 0);
    EXPECT_EQ(findItem(tree, "SLAM.Trajectory")->checkState(0), Qt::PartiallyChecked);
    EXPECT_FALSE(findItem(tree, "MainWindow.Terrain")->data(0, Qt::CheckStateRole).isValid());
}
