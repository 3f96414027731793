// Letting go of a receiver: no delivery to it is under way once
// setObjectHandle returns, and a detached project sends no stop command.

#include "project/project/OrvaneProject.h"

#include "framework/core/GEvent.h"
#include "tests/project/project/ProjectDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Holds every delivery until released, and notes when one is inside.
class HoldingHandle : public Tarnel::GObjectHandle {
public:
    void handle(const SPtr<Tarnel::GObject>& object) override
    {
        if (!object)
            return;
        inside = true;
        while (!released)
            std::this_thread::yield();
        inside = false;
        ++done;
    }
    std::atomic<bool> inside{false};
    std::atomic<bool> released{false};
    std::atomic<int> done{0};
};

}  // namespace

TEST(DetachTest, ReplacingTheReceiverWaitsForTheDeliveryUnderWay)
{
    HoldingHandle old;
    RecordingHandle next;
    OrvaneProject project;
    project.setObjectHandle(&old);
    std::thread engine([&] { project.handle(makeFrame(0, 1, "", "C", {})); });
    ASSERT_TRUE(eventually([&] { return old.inside.load(); }));

    auto replaced = std::async(std::launch::async, [&] { return project.setObjectHandle(&next); });
    EXPECT_EQ(replaced.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "returned while the old receiver was still being called";
    old.released = true;
    EXPECT_TRUE(replaced.get());
    EXPECT_EQ(old.done, 1);
    engine.join();

    // Deliveries to the new receiver do not hold up the next change.
    project.handle(makeFrame(1, 2, "", "C", {}));
    EXPECT_EQ(next.received().size(), 3u);
    EXPECT_TRUE(project.setObjectHandle(nullptr));
}

TEST(DetachTest, ADetachedProjectSendsNoStopAndCountsWhatItSentBefore)
{
    WindowCommands window;
    RecordingHandle receiver;
    OrvaneProject project;
    project.setObjectHandle(&receiver);
    project.handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
    EXPECT_EQ(project.unansweredStops(), 1u);

    project.detach();
    const auto before = receiver.received().size();
    project.handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
    project.handle(makeFrame(0, 1, "", "C", {}));
    EXPECT_EQ(window.count("MainWindow System Stop"), 1);
    EXPECT_EQ(project.unansweredStops(), 1u) << "the one sent before detach is still on its way";
    EXPECT_EQ(receiver.received().size(), before);

    // A run of a detached project ends without telling the window.
    project.setDataset(std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}));
    project.start();
    project.stop();
    EXPECT_TRUE(holdsFor(std::chrono::milliseconds(200), [&] { return window.count("MainWindow System Stop") == 1; }));

    // Attached again, it reports as before.
    project.setObjectHandle(&receiver);
    project.handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
    EXPECT_EQ(window.count("MainWindow System Stop"), 2);
}
