// A live stream starts while its project opens, before the window attaches
// to it: the frames of that gap wait for the first receiver and reach it in
// order, a bounded number of them, and none wait for a receiver once the
// project was let go of.

#include "project/project/OrvaneProject.h"

#include "project/network/LiveFrameQueue.h"
#include "tests/project/project/ProjectDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<SPtr<OrvaneFrame>> liveFrames(std::uint64_t first, std::size_t count)
{
    std::vector<SPtr<OrvaneFrame>> frames;
    for (std::uint64_t id = first; id < first + count; ++id)
        frames.push_back(makeFrame(id, double(id), "", "CAM_640_480", {}));
    return frames;
}

// The frames among what the receiver got, in order.
std::vector<SPtr<Tarnel::GObject>> framesOf(RecordingHandle& receiver)
{
    std::vector<SPtr<Tarnel::GObject>> frames;
    for (const auto& object : receiver.received())
        if (std::dynamic_pointer_cast<OrvaneFrame>(object))
            frames.push_back(object);
    return frames;
}

std::vector<SPtr<Tarnel::GObject>> asObjects(const std::vector<SPtr<OrvaneFrame>>& frames)
{
    return {frames.begin(), frames.end()};
}

}  // namespace

TEST(AttachTest, LiveFramesThatCameFirstReachTheFirstReceiverInOrder)
{
    OrvaneProject project;
    const auto early = liveFrames(0, 5);
    auto map = std::make_shared<SavingMap>();
    for (const auto& frame : early)
        project.handle(frame);
    project.handle(map);

    RecordingHandle receiver;
    project.setObjectHandle(&receiver);
    std::vector<SPtr<Tarnel::GObject>> expected{map, nullptr};
    expected.insert(expected.end(), early.begin(), early.end());
    EXPECT_EQ(receiver.received(), expected) << "the kept map and mosaic, then the frames";

    const auto later = makeFrame(5, 5, "", "CAM_640_480", {});
    project.handle(later);
    expected.push_back(later);
    EXPECT_EQ(receiver.received(), expected);

    // A receiver that replaces the first gets no frame twice.
    RecordingHandle next;
    project.setObjectHandle(&next);
    EXPECT_EQ(next.received(), (std::vector<SPtr<Tarnel::GObject>>{map, nullptr}));
}

TEST(AttachTest, AboutASecondOfFramesWaitsTheNewestOnes)
{
    OrvaneProject project;
    const auto frames = liveFrames(0, LiveFrameQueue::kMaxFrames + 7);
    for (const auto& frame : frames)
        project.handle(frame);

    RecordingHandle receiver;
    project.setObjectHandle(&receiver);
    EXPECT_EQ(framesOf(receiver), asObjects({frames.end() - LiveFrameQueue::kMaxFrames, frames.end()}));
}

TEST(AttachTest, NoFrameWaitsOnceTheProjectWasLetGoOf)
{
    struct Case {
        const char* name;
        std::function<void(OrvaneProject&)> before;  // before any frame
        std::function<void(OrvaneProject&)> after;   // after the frames, before the receiver attaches
    } cases[] = {
        {"detached", [](OrvaneProject& p) { p.detach(); }, [](OrvaneProject&) {}},
        {"no receiver set", [](OrvaneProject& p) { p.setObjectHandle(nullptr); }, [](OrvaneProject&) {}},
        {"detached with frames waiting", [](OrvaneProject&) {}, [](OrvaneProject& p) { p.detach(); }},
        {"a receiver that went",
         [](OrvaneProject& p) {
             RecordingHandle gone;
             p.setObjectHandle(&gone);
             p.detach();
         },
         [](OrvaneProject&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvaneProject project;
        c.before(project);
        for (const auto& frame : liveFrames(0, 3))
            project.handle(frame);
        c.after(project);

        RecordingHandle receiver;
        project.setObjectHandle(&receiver);
        EXPECT_EQ(receiver.received(), (std::vector<SPtr<Tarnel::GObject>>{nullptr, nullptr}));
    }
}

// A frame that comes while the first receiver is being handed the waiting
// ones follows them, not cuts in between.
TEST(AttachTest, AFrameArrivingDuringTheHandOverFollowsTheWaitingOnes)
{
    class StreamingHandle : public Tarnel::GObjectHandle {
    public:
        explicit StreamingHandle(std::function<void()> onFirstFrame) : onFirstFrame_(std::move(onFirstFrame)) {}
        void handle(const SPtr<Tarnel::GObject>& object) override
        {
            {
                std::lock_guard<std::mutex> lock(lock_);
                received_.push_back(object);
            }
            // The receive thread hands in the next frame while this
            // receiver is inside its first one.
            if (std::dynamic_pointer_cast<OrvaneFrame>(object) && onFirstFrame_)
                std::exchange(onFirstFrame_, nullptr)();
        }
        std::vector<SPtr<Tarnel::GObject>> frames()
        {
            std::lock_guard<std::mutex> lock(lock_);
            std::vector<SPtr<Tarnel::GObject>> frames;
            for (const auto& object : received_)
                if (object)
                    frames.push_back(object);
            return frames;
        }

    private:
        std::function<void()> onFirstFrame_;
        std::mutex lock_;
        std::vector<SPtr<Tarnel::GObject>> received_;
    };

    OrvaneProject project;
    const auto frames = liveFrames(0, 3);
    project.handle(frames[0]);
    project.handle(frames[1]);
    StreamingHandle receiver([&] { std::thread([&] { project.handle(frames[2]); }).join(); });
    project.setObjectHandle(&receiver);
    EXPECT_EQ(receiver.frames(), asObjects(frames));
}
