#include "project/engine/EngineLoader.h"

#include "framework/core/MapFrame.h"
#include "tests/support/RelocatedRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using orvane::test::ranAlone;

// An engine that overrides nothing must still answer safely: the window and
// the run thread call it whatever library it came from.
TEST(OrvaneSystem, DefaultsAnswerNoEngineWork)
{
    OrvaneSystem engine;
    int argument = 7;
    engine.call("SetConfig", &argument);
    EXPECT_EQ(argument, 7);
    EXPECT_FALSE(engine.processFrame(std::make_shared<Tarnel::MapFrame>(1, 0.0)));
    EXPECT_FALSE(engine.setObjectHandle(nullptr));
    EXPECT_EQ(engine.version(), "0.0.0");
    EXPECT_EQ(engine.type(), "GObject");
}

// The engine lies beside the test program: these cases run in a copy
// elsewhere, which has none.
TEST(EngineLoader, NoLibraryGivesNoEngine)
{
    if (ranAlone())
        return;
    ::unsetenv("TARNEL_LIBRARY_PATH");
    EXPECT_EQ(createOrvaneSystem(), nullptr);
}

TEST(EngineLoader, LibraryWithoutEntryGivesNoEngine)
{
    if (ranAlone())
        return;
    ::setenv("TARNEL_LIBRARY_PATH", WITHOUT_ENTRY_DIR, 1);
    EXPECT_EQ(createOrvaneSystem(), nullptr);
}

}  // namespace
