// The engine's results as the window sends them on: each kind to its place,
// always on the GUI thread, whichever thread delivered them; and a photo
// run in the window, whose frame panel shows each photo without its being
// read twice.

#include "framework/config/Config.h"
#include "framework/core/GEvent.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "project/network/FrameTakenEvent.h"
#include "app/ImageWidgets.h"
#include "app/InfomationViewer.h"
#include "tests/app/support/ProjectFixtures.h"
#include "tests/app/support/WindowHarness.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"
#include "tests/support/decodes/JpegDecodes.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/plugins/RecordedCalls.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <QProgressBar>

using namespace orvane::test;

namespace {

// Drives a whole window with hand-made results and checks where each one lands. Most tests push
// objects into the window's handle from a second thread, then use waitUntil to let the GUI thread
// work until the effects appear; the last starts a run on generated photos instead. Effects are
// read in two places: the log of visualizer calls, and the frame panel with its current frame. The
// call log and the HomeSetted setting are reached through global accessors, so tests that depend
// on them set or clear them after building the window and before delivering anything.
class EngineFrame : public Tarnel::MapFrame {
public:
    EngineFrame() : Tarnel::MapFrame(9, 0) {}
    std::string type() override { return "EngineFrame"; }
};

// A type the window has no branch for; its name comes back in the status text, which shows that
// the object got through and was turned down.
class Foo : public Tarnel::GObject {
public:
    std::string type() override { return "Foo"; }
};

// Delivers the objects from a thread of its own, as an engine does.
void deliverFromAnotherThread(MainWindow& window, const std::vector<SPtr<Tarnel::GObject>>& objects)
{
    // The join keeps the by-reference captures valid and holds the test body until every handle
    // call has returned. The GUI thread is blocked here meanwhile, so handle must not wait for it,
    // or both would hang.
    std::thread([&] {
        for (const auto& object : objects)
            window.handle(object);
    }).join();
}

// The id shifts the longitude, so frames differ in place: id 1 lies at 109.9, id 2 at 110.9.
// Without a fix the record stays as default-constructed.
SPtr<OrvaneFrame> ownFrame(std::uint64_t id, bool fix)
{
    GpsAttitudeVector record;
    if (fix)
        record = {108.9 + double(id), 34.2, 500, 5, 5, 10};
    return makeFrame(id, 1, "", "Cam", record);
}

SPtr<Tarnel::MapFrame> shownFrame(MainWindowData& d)
{
    // The lock covers the copy of the pointer; the returned copy then keeps the frame alive after
    // the mutex is released.
    std::lock_guard<std::mutex> lock(d.frameVisualizer->frameMutex);
    return d.frameVisualizer->curFrame;
}

}  // namespace

TEST(ResultDispatch, EveryKindReachesItsPlaceOnTheGuiThread)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    VisualizerCallLog& calls = recordedVisualizerCalls();
    // With the home already marked as set, the own frame triggers no setHome or goHome, which
    // would add to the four calls counted below.
    Tarnel::Config::Instance().GetInt("HomeSetted", 0) = 1;
    calls.clear();

    auto own = ownFrame(1, true);
    auto engineFrame = std::make_shared<EngineFrame>();
    auto current = std::make_shared<Tarnel::CurrentFrameEvent>(engineFrame);
    auto tiles = std::make_shared<Tarnel::TileManager>();
    auto map = std::make_shared<Tarnel::Map>();
    // Five of the nine objects must leave no visualizer call: the null pointer, the own frame, the
    // two scene events and Foo. Foo goes last, so its status text comes after the others have been
    // sent.
    deliverFromAnotherThread(harness.window(),
                             {nullptr, own, engineFrame, current, tiles, std::make_shared<Tarnel::ScenceCenterEvent>(),
                              std::make_shared<Tarnel::ScenceRadiusEvent>(), map, std::make_shared<Foo>()});
    ASSERT_TRUE(waitUntil([&] { return calls.calls().size() >= 4 && !d.statusLabel->text().isEmpty(); }));

    const std::vector<VisualizerCall> seen = calls.calls();
    // Stops the test before the indexing below when a call is missing, and also catches a fifth
    // one, which the wait's "at least 4" lets through.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].operation, "updateFrame");
    EXPECT_EQ(seen[0].object, engineFrame);
    EXPECT_EQ(seen[1].operation, "handle");
    EXPECT_EQ(seen[1].object, current);
    EXPECT_EQ(seen[2].operation, "handle");
    EXPECT_EQ(seen[2].object, tiles);
    EXPECT_EQ(seen[3].operation, "setMap");
    EXPECT_EQ(seen[3].object, map);
    for (const VisualizerCall& call : seen)
        EXPECT_TRUE(call.onGuiThread) << call.operation;
    EXPECT_EQ(d.statusLabel->text(), "Unable to handle GObject type:Foo");
    EXPECT_EQ(shownFrame(d), own) << "the project's own frame goes to the frame panel";
}

TEST(ResultDispatch, TheFirstFrameAfterALiveProjectOpensDecidesTheHome)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    VisualizerCallLog& calls = recordedVisualizerCalls();
    // A reference to the stored setting itself: resetting it reopens the decision for each case,
    // and reading it later shows what the window wrote.
    int& homeSet = Tarnel::Config::Instance().GetInt("HomeSetted", 0);
    struct Case {
        const char* what;
        bool firstHasFix;
    };
    for (const Case c : {Case{"with a fix", true}, Case{"without a fix", false}}) {
        SCOPED_TRACE(c.what);
        homeSet = 0;
        calls.clear();
        auto first = ownFrame(1, c.firstHasFix);
        auto later = ownFrame(2, true);
        deliverFromAnotherThread(harness.window(), {first, later});
        // Both frames are new in each round, so the frame left on the panel by the round before
        // cannot satisfy this wait.
        ASSERT_TRUE(waitUntil([&] { return shownFrame(d) == later; }));
        EXPECT_EQ(homeSet, 1);
        std::vector<std::string> expected;
        // 108.9 + 1 printed with 17 significant digits gives 109.90000000000001. For a first frame
        // without a fix the list stays empty: the home counts as decided even though the second
        // frame has a fix.
        if (c.firstHasFix)
            expected = {"setHome 109.90000000000001,34.200000000000003,500 1000", "goHome "};
        std::vector<std::string> got;
        for (const VisualizerCall& call : calls.calls()) {
            // The space is added even when a call has no arguments, hence the trailing one in
            // "goHome ".
            got.push_back(call.operation + " " + call.arguments);
            EXPECT_TRUE(call.onGuiThread);
        }
        EXPECT_EQ(got, expected) << "later frames leave the home alone";
    }
}

TEST(ResultDispatch, WithoutAVisualizerFramesStillReachTheFramePanel)
{
    WindowSetup setup;
    setup.visualizer = "none";
    WindowHarness harness(setup);
    MainWindowData& d = harness.data();
    ASSERT_FALSE(d.visualizer);
    // Leaves the home undecided, so the own frame's fix also takes the window through that
    // decision with no visualizer to call.
    Tarnel::Config::Instance().GetInt("HomeSetted", 0) = 0;
    auto own = ownFrame(1, true);
    deliverFromAnotherThread(harness.window(), {std::make_shared<Tarnel::Map>(), std::make_shared<EngineFrame>(), own});
    ASSERT_TRUE(waitUntil([&] { return shownFrame(d) == own; }));
    // The map and the engine's frame have nowhere to go here, but they are known kinds and must
    // not be reported like Foo.
    EXPECT_TRUE(d.statusLabel->text().isEmpty() || !d.statusLabel->text().startsWith("Unable"));
}

// A live project's frame gets its marker when the run takes it to map it;
// the frames a stream brings beyond what the run maps get none, so a flood
// of pictures does not grow the map by a marker each. An image project's
// frames got theirs when it was shown, and the run hands them over again
// without new markers.
TEST(ResultDispatch, FramesOfALiveProjectGetTheirMarkersWhenTheRunTakesThem)
{
    WindowHarness harness;
    VisualizerCallLog& calls = recordedVisualizerCalls();
    struct Case {
        const char* what;
        std::string file;
        bool live;
    };
    const Case cases[] = {
        {"live", makeLiveProject(tempDir() + "/live", "flight"), true},
        {"images", makeImageProject(tempDir() + "/site", "site", {{108.9, 34.2, 500, 5, 5, 10}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(c.file)));
        // Cleared after opening, so that markers made while the project is shown do not count as
        // markers for arriving frames.
        calls.clear();
        std::vector<SPtr<Tarnel::GObject>> arrived;
        // Ids 11 to 1010, a thousand frames; the last one on the panel tells that the flood has
        // been worked through.
        for (std::uint64_t id = 11; id < 1011; ++id)
            arrived.push_back(ownFrame(id, true));
        deliverFromAnotherThread(harness.window(), arrived);
        ASSERT_TRUE(waitUntil([&] { return shownFrame(harness.data()) == arrived.back(); }));
        EXPECT_TRUE(calls.callsOf("updateFrame").empty()) << "frames as they arrive are not marked";
        if (!c.live)
            continue;
        // The frame passed in is a temporary that is gone after this statement, so the marker is
        // compared with the event's own frame.
        auto taken = std::make_shared<FrameTakenEvent>(*ownFrame(12, true));
        deliverFromAnotherThread(harness.window(), {taken});
        ASSERT_TRUE(waitUntil([&] { return !calls.callsOf("updateFrame").empty(); }));
        const std::vector<VisualizerCall> marked = calls.callsOf("updateFrame");
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(marked[0].object, taken->frame);
        EXPECT_TRUE(marked[0].onGuiThread);
    }
}

TEST(ResultDispatch, ANewProjectStartsOnAnEmptyFramePanel)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(makeLiveProject(tempDir() + "/one", "one"))));
    auto last = ownFrame(5, true);
    deliverFromAnotherThread(harness.window(), {last});
    // Waits for the table rows, not just the current frame, so that there is something to empty
    // when the second project opens.
    ASSERT_TRUE(waitUntil([&] { return d.frameVisualizer->infoViewer->rowCount() > 0; }));
    ASSERT_EQ(shownFrame(d), last);

    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(makeLiveProject(tempDir() + "/two", "two"))));
    // No wait here: the panel must already be empty when slotOpen returns.
    EXPECT_EQ(shownFrame(d), nullptr);
    EXPECT_EQ(d.frameVisualizer->infoViewer->rowCount(), 0);
    EXPECT_TRUE(d.frameVisualizer->infoViewer->infoRows.isEmpty());
    for (const auto* view : d.frameVisualizer->imageWidgets) {
        EXPECT_TRUE(view->pixmap.isNull());
        EXPECT_TRUE(view->image.isNull());
    }
}

// The panel shows each photo as the run hands it over, while the photo may
// still wait in the engine's queue: neither the panel nor the engine reads
// it again. The photos are 320 x 240; thumbnails are decoded at reduced
// sizes and do not count.
TEST(ResultDispatch, APhotoRunInTheWindowDecodesEachPhotoOnce)
{
    WindowHarness harness;
    MainWindowData& d = harness.data();
    constexpr int kPhotos = 12;
    const std::string file = makeSurveyProject(tempDir() + "/survey", "survey", kPhotos);
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(harness.window().slotOpen(QString::fromStdString(file)));
    // Qt sends no paint events to a hidden widget, so the panel's tab is brought to the front to
    // have it really show the photos.
    d.upperTabs->setCurrentWidget(d.frameVisualizer);
    VisualizerCallLog& calls = recordedVisualizerCalls();
    calls.clear();
    // The counter is compared as a difference, so full decodes made while creating or opening the
    // project are left out.
    const int before = fullJpegDecodes(320, 240);

    ASSERT_TRUE(harness.window().slotStart());
    // Counts just the updates of type "CurrentFrame"; markers updated for other frames are in the
    // same log and would end the wait too early.
    const auto placed = [&] {
        int count = 0;
        for (const VisualizerCall& call : calls.callsOf("updateFrame"))
            count += std::static_pointer_cast<Tarnel::MapFrame>(call.object)->type() == "CurrentFrame";
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return placed() == kPhotos; }, 120000)) << placed() << " photos placed";
    const SPtr<Tarnel::MapFrame> last = shownFrame(d);
    ASSERT_NE(last, nullptr);
    // Ids start at 0, so the last of 12 photos has id 11.
    EXPECT_EQ(last->_id, std::uint64_t(kPhotos - 1)) << "the panel shows the last photo";
    // A reference, so the wait below also sees views added after this line.
    const std::vector<Tarnel::GImageWidget*>& views = d.frameVisualizer->imageWidgets;
    // Lets the panel finish its picture before the decodes are counted, so that a second read on
    // its side would show up.
    EXPECT_TRUE(waitUntil([&] { return !views.empty() && !views[0]->pixmap.isNull(); }));
    // Exactly 12: a photo read again by the panel or the engine would raise the difference above
    // that.
    EXPECT_EQ(fullJpegDecodes(320, 240) - before, kPhotos);
}
