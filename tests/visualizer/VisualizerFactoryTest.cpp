// The visualizer factory: built-in creators by name, then plug-ins found by
// the library search, and what happens when neither gives a visualizer.

#include "framework/logging/LogSink.h"
#include "tests/support/gui/GuiTest.h"
#include "tests/visualizer/plugins/RecordedCalls.h"
#include "visualizer/OrvaneVisualizer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace orvane::test;

namespace {

// Collects log text for as long as it lives: the constructor registers it and the destructor takes
// it out again, so the logger is not left holding a pointer to a destroyed sink. The mutex covers
// both sides, and messages() returns a copy that a test can inspect while logging goes on.
class MessageSink : public logging::LogSink {
public:
    MessageSink() { logging::addLogSink(this); }
    ~MessageSink() override { logging::removeLogSink(this); }
    void send(int, const char*, const char*, int, const struct ::tm*, const char* message, size_t length) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes exactly length characters, so a trailing newline counts as part of the text and
        // expected messages must include it.
        messages_.emplace_back(message, length);
    }
    std::vector<std::string> messages()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

// The mark tells which creator made the object: 1 from makeFirst, 2 from makeSecond.
class Marked : public OrvaneVisualizer {
public:
    explicit Marked(int mark_) : mark(mark_) {}
    int mark;
};

SPtr<OrvaneVisualizer> makeFirst()
{
    return std::make_shared<Marked>(1);
}
SPtr<OrvaneVisualizer> makeSecond()
{
    return std::make_shared<Marked>(2);
}
SPtr<OrvaneVisualizer> makeNone()
{
    return nullptr;
}

class VisualizerFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        usePluginFolder(false);
    }
    // Built with the fixture before SetUp runs, so each test starts with an empty list that also
    // catches anything logged during set-up.
    MessageSink log;
};

}  // namespace

TEST_F(VisualizerFactory, MakesBuiltInsByNameAndKeepsTheFirstCreatorOfAName)
{
    EXPECT_TRUE(OrvaneVisualizer::registerCreator("marked", &makeFirst));
    // The refused second registration must also leave the first in place, which the mark of 1
    // below confirms.
    EXPECT_FALSE(OrvaneVisualizer::registerCreator("marked", &makeSecond));

    SPtr<OrvaneVisualizer> made = OrvaneVisualizer::create("marked");
    ASSERT_NE(made, nullptr);
    auto* marked = dynamic_cast<Marked*>(made.get());
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->mark, 1);
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(VisualizerFactory, NamesWithoutAVisualizerGiveNoneAndOnlyAMissingLibraryIsLogged)
{
    OrvaneVisualizer::registerCreator("empty", &makeNone);
    // A null creator can be registered too; create() must then return null without logging.
    OrvaneVisualizer::registerCreator("nocreator", nullptr);
    struct Case {
        const char* name;
        const char* logged;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {"empty", nullptr},
        {"nocreator", nullptr},
        {"noentry", nullptr},
        {"nosuch", "Can not load visualize plugin libOrvaneVis_nosuch\n"},
    };
    for (const Case& c : cases) {
        // The sink accumulates over the cases, so each one is judged by how much the count grows.
        const size_t before = log.messages().size();
        EXPECT_EQ(OrvaneVisualizer::create(c.name), nullptr) << c.name;
        const std::vector<std::string> messages = log.messages();
        if (c.logged) {
            // Stops here on a wrong count, since back() on an empty vector is undefined.
            ASSERT_EQ(messages.size(), before + 1) << c.name;
            EXPECT_EQ(messages.back(), c.logged);
        } else {
            EXPECT_EQ(messages.size(), before) << c.name;
        }
    }
}

TEST_F(VisualizerFactory, LoadsAPlugInThroughItsEntryAndItsOperationsKeepTheirOrder)
{
    SPtr<OrvaneVisualizer> made = OrvaneVisualizer::create("rec");
    ASSERT_NE(made, nullptr);
    VisualizerCallLog& calls = recordedVisualizerCalls();
    made->clear("all");
    made->setFlag("SLAM.PointCloud", 0);
    made->setHome(Point3d(8.5, 47.25, 410), 1000.0f);
    made->goHome();
    made->handle(nullptr);
    made->updateFrame(std::make_shared<Tarnel::MapFrame>(7, 1.5));
    made->setMap(nullptr);
    made->setOffset(Point3d(0, 0, -12.5));
    // Called like the others but absent from the expected list, so a recorded spare() would fail
    // the comparison.
    EXPECT_FALSE(made->spare());

    std::vector<std::string> seen;
    for (const VisualizerCall& call : calls.calls()) {
        seen.push_back(call.operation + "(" + call.arguments + ")");
        EXPECT_TRUE(call.onGuiThread);
    }
    // Creation comes first, then the calls in the order made. A frame is recorded by its id alone
    // (7, without the time 1.5), and null pointers as "null".
    const std::vector<std::string> expected = {
        "create()",         "clear(all)",   "setFlag(SLAM.PointCloud=0)", "setHome(8.5,47.25,410 1000)",
        "goHome()",         "handle(null)", "updateFrame(7)",             "setMap(null)",
        "setOffset(0,0,-12.5)"};
    EXPECT_EQ(seen, expected);
}

TEST(VisualizerDefaults, EveryOperationOfTheBaseDoesNothing)
{
    guiApp();
    // The base can be instantiated and takes null or empty arguments, so a visualizer need
    // override only the operations it supports; the others report false.
    OrvaneVisualizer plain;
    EXPECT_FALSE(plain.clear(""));
    plain.setFlag("x", 1);
    EXPECT_FALSE(plain.setHome(Point3d(), 1));
    EXPECT_FALSE(plain.goHome());
    EXPECT_FALSE(plain.handle(nullptr));
    EXPECT_FALSE(plain.updateFrame(nullptr));
    EXPECT_FALSE(plain.setMap(nullptr));
    EXPECT_FALSE(plain.spare());
    EXPECT_FALSE(plain.setOffset(Point3d()));
}
