// The wizard's loading thread: the GUI keeps running while a dataset opens,
// the bar follows the dataset's progress, and Cancel waits for the open.

#include "dialogs/wizard/DatasetLoading.h"
#include "project/dataset/OrvaneDataset.h"
#include "tests/support/gui/GuiTest.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

using namespace orvane::test;

namespace {

// An open that lasts until the test lets it end.
class GatedDataset : public OrvaneDataset {
public:
    bool open(const std::string& path) override
    {
        openedPath = path;
        return gate.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    }
    float progress() override { return level.load(); }

    void release() { released.set_value(); }

    std::atomic<float> level{-1.0f};
    std::string openedPath;

private:
    std::promise<void> released;
    std::shared_future<void> gate = released.get_future().share();
};

}  // namespace

TEST(DatasetLoading, TheGuiRunsWhileTheDatasetOpens)
{
    guiApp();
    auto dataset = std::make_shared<GatedDataset>();
    QProgressDialog dialog("Loading", "Cancel", 0, 1000);
    dialog.show();
    bool sawHalf = false;
    // Runs only if the GUI thread serves events during the open.
    QTimer::singleShot(0, [&] {
        dataset->level = -0.5f;
        sawHalf = waitUntil([&] { return dialog.value() == 500; });
        dataset->level = 0.0f;
        dataset->release();
    });
    EXPECT_TRUE(openShowingProgress(dataset, "list.imgs", dialog));
    EXPECT_TRUE(sawHalf);
    EXPECT_EQ(dataset->openedPath, "list.imgs");
}

TEST(DatasetLoading, CancelStopsTheBarAndWaitsForTheOpen)
{
    guiApp();
    auto dataset = std::make_shared<GatedDataset>();
    QProgressDialog dialog("Loading", "Cancel", 0, 1000);
    dialog.show();
    bool stayedShown = false, frozen = false;
    QTimer::singleShot(0, [&] {
        dialog.findChild<QPushButton*>()->click();
        dataset->level = -0.25f;
        // Give the poll time to run a few times after the rise.
        QTimer::singleShot(200, [&] {
            stayedShown = dialog.isVisible() && !dialog.findChild<QPushButton*>()->isEnabled();
            frozen = dialog.value() < 750;
            dataset->release();
        });
    });
    EXPECT_TRUE(openShowingProgress(dataset, "list.imgs", dialog));
    EXPECT_TRUE(stayedShown);
    EXPECT_TRUE(frozen);
}
