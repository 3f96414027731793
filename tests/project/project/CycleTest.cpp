// Start, pause and stop as fast as the window could send them, with every
// closing command answered the way the window answers it.

#include "project/project/OrvaneProject.h"

#include "tests/project/project/ProjectDoubles.h"

#include <gtest/gtest.h>

TEST(CycleTest, ThousandStartPauseStopCycles)
{
    findStandInEngine();
    WindowCommands window;
    auto dataset = std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{}, true);
    int answered = 0;
    {
        OrvaneProject project;
        project.setDataset(dataset);
        for (int i = 0; i < 1000; ++i) {
            project.start();
            project.pause();
            if (i % 3 == 0)
                project.start();
            project.stop();
            for (const int sent = window.count("MainWindow System Stop"); answered < sent; ++answered)
                project.stop();
        }
    }
    const int sent = window.count("MainWindow System Stop");
    EXPECT_GE(sent, 500);
    EXPECT_LE(sent, 1000);
    EXPECT_EQ(window.lines().size(), static_cast<size_t>(sent));
}

// The engine instance outlives the run thread and may still hand in maps and
// mosaics while the project is being destroyed.
TEST(CycleTest, DestroyedWhileTheEngineStillDelivers)
{
    findStandInEngine();
    WindowCommands window;
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    for (std::uint64_t id = 1; id <= 40; ++id)
        frames.push_back(makeFrame(id, static_cast<double>(id), "", "cam", {}));
    auto dataset = std::make_shared<ListDataset>(frames);
    {
        OrvaneProject project;
        project.setDataset(dataset);
        project.start();
        ASSERT_TRUE(eventually([&] { return window.count("MainWindow System Stop") == 1; }));
    }
    EXPECT_EQ(dataset->grabbed, 40);
}
