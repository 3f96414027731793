/*
 * Hands result objects to a project by hand, without a run, and checks where each goes: to the
 * attached receiver, to the main window as a command, or into the project, which keeps the latest
 * map and tiles. The kept objects are given to a new receiver and are what an export saves. The
 * last case reads frames through the dataset instead.
 */
#include "project/project/OrvaneProject.h"

#include "framework/core/GEvent.h"
#include "tests/project/project/ProjectDoubles.h"

#include <gtest/gtest.h>

TEST(RoutingTest, EachResultKindReachesTheReceiverAsItShould)
{
    WindowCommands window;
    RecordingHandle receiver;
    OrvaneProject project;
    auto frame = makeFrame(0, 1, "", "C", {});
    auto event = std::make_shared<Tarnel::CurrentFrameEvent>(frame);
    auto map = std::make_shared<SavingMap>();
    auto tiles = std::make_shared<SavingTiles>();

    // Kept and forwarded only when someone listens (live frames wait for
    // the first receiver: AttachTest).
    project.handle(event);
    project.handle(map);
    ASSERT_TRUE(project.setObjectHandle(&receiver));
    // A new receiver is given the kept map and then the kept tiles; no tiles have come yet, so the
    // second is null.
    std::vector<SPtr<Tarnel::GObject>> expected{map, nullptr};
    EXPECT_EQ(receiver.received(), expected);

    project.handle(nullptr);
    project.handle(tiles);
    project.handle(event);
    project.handle(frame);
    project.handle(std::make_shared<Tarnel::CommandEvent>("Refresh"));
    project.handle(std::make_shared<Tarnel::CommandEvent>("Stop"));
    // Six objects go in and four come out. The null is dropped, Refresh sends the kept map again
    // instead of itself, and Stop goes to the window.
    expected.insert(expected.end(), {tiles, event, frame, map});
    EXPECT_EQ(receiver.received(), expected);
    EXPECT_EQ(window.lines(), std::vector<std::string>{"MainWindow System Stop"});
}

TEST(RoutingTest, NewReceiverGetsTwoEmptyObjectsBeforeAnyResult)
{
    RecordingHandle receiver;
    OrvaneProject project;
    project.setObjectHandle(&receiver);
    EXPECT_EQ(receiver.received(), (std::vector<SPtr<Tarnel::GObject>>{nullptr, nullptr}));
}

TEST(RoutingTest, ExportByExtension)
{
    OrvaneProject project;
    EXPECT_FALSE(project.exportFile("/out/a.png")) << "nothing kept yet";
    EXPECT_FALSE(project.exportFile("/out/a.ply"));
    auto map = std::make_shared<SavingMap>();
    auto tiles = std::make_shared<SavingTiles>();
    project.handle(map);
    project.handle(tiles);
    // An empty mapFile or tileFile means that object must not be asked to save. The extension is
    // what follows the last dot of the file name, in small letters: a.b.png is accepted, while
    // ortho.TIF and out.d/cloud are refused.
    struct Case {
        const char* file;
        bool result;
        const char* mapFile;
        const char* tileFile;
    } cases[] = {
        {"/out/ortho.TIF", false, "", ""},
        {"/out/cloud", false, "", ""},
        {"/out.d/cloud", false, "", ""},
        {"/out/x.jpg", false, "", ""},
        {"/out/a.b.png", true, "", "/out/a.b.png"},
        {"/out/o.tif", true, "", "/out/o.tif"},
        {"/out/c.ply", true, "/out/c.ply", ""},
    };
    for (const Case& c : cases) {
        // Both objects serve all rows, so a name left from the row before would hide a missing
        // save.
        map->saved.clear();
        tiles->saved.clear();
        EXPECT_EQ(project.exportFile(c.file), c.result) << c.file;
        EXPECT_EQ(map->saved, c.mapFile) << c.file;
        EXPECT_EQ(tiles->saved, c.tileFile) << c.file;
    }
}

TEST(RoutingTest, FramesComeFromTheDataset)
{
    OrvaneProject project;
    std::vector<SPtr<OrvaneFrame>> frames{makeFrame(9, 0, "", "C", {})};
    EXPECT_FALSE(project.frames(frames));
    EXPECT_EQ(frames.size(), 1u) << "left unchanged without a dataset";
    auto a = makeFrame(0, 0, "", "C", {});
    auto b = makeFrame(1, 0, "", "C", {});
    project.setDataset(std::make_shared<ListDataset>(std::vector<SPtr<Tarnel::MapFrame>>{a, b}));
    ASSERT_TRUE(project.frames(frames));
    // The frame put in beforehand is gone: the list is replaced, not added to, and holds the
    // dataset's own objects.
    EXPECT_EQ(frames, (std::vector<SPtr<OrvaneFrame>>{a, b}));
}
