// Project folders from someone else: their files must not hang the readers,
// run as scripts what was written as XML, or delete what the program did not
// make.

#include "framework/config/Config.h"
#include "project/dataset/DatasetImages.h"
#include "project/network/DatasetNetwork.h"
#include "project/network/NetworkCamera.h"
#include "project/project/OrvaneProject.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using orvane::test::NamedPipe;
using orvane::test::tempDir;
using orvane::test::writeFile;

namespace {

// One row per reader. pipeName and read have to lead to the same file, because read gets only the
// folder and finds its own way from there: directly, through a project lying beside the pipe, or
// through a camera name.
struct PipeCase {
    const char* name;
    std::string pipeName;                   // below the test folder
    std::function<bool(const std::string&)> read;  // given the folder; answers the reader's result
    std::string message;                    // what stderr must hold, "@" standing for the pipe's path
};

}  // namespace

// Opening a named pipe for reading normally blocks until some process opens it for writing, and no
// row supplies a writer. Each reader has to answer false without waiting for one.
TEST(UntrustedProject, NamedPipesAreRefusedAtOnceWhileAnotherThreadParses)
{
    const std::string folder = tempDir() + "/site";
    fs::create_directories(folder + "/calib");
    // A regular file, so the frame list row gets past it: DatasetImages reads this script and goes
    // on to imageLists.txt in the same folder, which is the pipe of that row.
    writeFile(folder + "/script.orv", "Dataset.Camera = Cam1\nCam1.Paraments = [640 480 500 500 320 240]\n");
    // The calibration row asks for "CAM_4_2" by name only. This entry leads the lookup to
    // calib/CAM_4_2.cam, the pipe of that row.
    Tarnel::Config::Instance().Insert("MainWindow.CalibFolder", folder + "/calib");
    const PipeCase cases[] = {
        {"project file", "pipe.orv",
         [](const std::string& f) { return OrvaneProject().open(f + "/pipe.orv"); },
         "!Config::ParseFile: Failed to load script file \"@\".\n"},
        {"image list", "pipe.imgs", [](const std::string& f) { return DatasetImages().open(f + "/pipe.imgs"); },
         ""},
        {"frame list", "imageLists.txt",
         [](const std::string& f) { return DatasetImages().open(f + "/script.orv"); },
         "Can not open image list: @\n"},
        {"calibration file", "calib/CAM_4_2.cam",
         [](const std::string&) { return NetworkCameras().lookup(Tarnel::Config::Instance(), "CAM_4_2").isValid(); },
         "!Config::ParseFile: Failed to load script file \"@\".\n"},
        {"network project", "live.orv", [](const std::string& f) { return DatasetNetwork().open(f + "/live.orv"); },
         "!Config::ParseFile: Failed to load script file \"@\".\n"},
    };

    const std::string plain = tempDir() + "/plain.cfg";
    writeFile(plain, "n = 1\n");
    // Atomic, because this thread writes it while the loop of the other thread reads it.
    std::atomic<bool> running{true};
    std::thread other([&] {
        while (running) {
            // A new store in each turn, so the two threads share no Config object here, only what
            // the parser may keep between calls.
            Tarnel::Config store;
            store.ParseFile(plain);
        }
    });
    // The checks in this loop are EXPECT and not ASSERT: a failed ASSERT returns from the test,
    // and destroying a thread that is still joinable calls std::terminate.
    for (const PipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NamedPipe pipe(folder + "/" + c.pipeName);
        // Starts as true, so that the check for false fails unless the reader really ran to its
        // end and gave its answer.
        bool result = true;
        std::string err;
        EXPECT_TRUE(orvane::test::returnsWithin(
            [&] {
                // Captured around this one read, so the text of an earlier row cannot satisfy the
                // message check.
                testing::internal::CaptureStderr();
                result = c.read(folder);
                err = testing::internal::GetCapturedStderr();
            },
            pipe))
            << "the reader waited for a writer";
        EXPECT_FALSE(result);
        std::string message = c.message;
        // In the frame list row "@" becomes the path ending in /imageLists.txt. A message without
        // "@" is compared as it stands.
        if (const size_t at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, pipe.path());
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // Each reader is to meet only its own pipe: an imageLists.txt left behind would lie beside
        // the projects of later rows.
        fs::remove(pipe.path());
    }
    // Cleared before the join; otherwise the loop would go on and the join would wait forever.
    running = false;
    other.join();
}

// Script lines that ran would show on the streams: echo prints to stdout, and the script reader's
// complaints go to stderr. Both are captured while three kinds of file are opened: a project
// without frames, a foreign root element and XML that breaks off.
TEST(UntrustedProject, XmlIsNeverRunAsAScript)
{
    // Lines amid the XML, which the XML reader takes as text; as script
    // lines they would print.
    const std::string trailer = "\necho ran\nif 1\necho ran in a block\nendif\n<end/>\n";
    const std::string folder = tempDir() + "/site";
    fs::create_directories(folder);
    const std::string noFrames = folder + "/noframes.orv";
    // The trailer stands after the closing tag of the root, where strict XML allows no text. The
    // reader takes the file all the same, as the successful open at the end of this test shows.
    writeFile(noFrames, "<project><ProjectType value=\"imgs\"/><Dataset><Camera value=\"Cam1\"/></Dataset>"
                        "<Cam1><Paraments value=\"[640 480 500 500 320 240]\"/></Cam1></project>" + trailer);
    const std::string notProject = folder + "/other.orv";
    writeFile(notProject, "<data/>" + trailer);
    const std::string damaged = folder + "/damaged.orv";
    // Neither project nor Dataset is ever closed, so this cannot be read as XML. That failure must
    // not lead to a second try as a script.
    writeFile(damaged, "<project><Dataset>" + trailer);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OrvaneProject().open(noFrames)) << "no frames: the image dataset does not open";
    EXPECT_FALSE(DatasetImages().open(noFrames));
    for (const std::string& file : {notProject, damaged}) {
        EXPECT_FALSE(OrvaneProject().open(file));
        EXPECT_FALSE(DatasetNetwork().open(file));
        EXPECT_FALSE(DatasetImages().open(file));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Unknown command"), std::string::npos) << err;
    // This is the text the pipe test expects from Config::ParseFile. Finding it here would show
    // that an XML file had been passed on to the script reader.
    EXPECT_EQ(err.find("Failed to load script file"), std::string::npos) << err;

    // An XML project without frames of its own still takes those of the
    // frame list beside it, as it always could.
    writeFile(folder + "/imageLists.txt", "a.jpg,42\n");
    // The same noframes.orv was refused above and only imageLists.txt is new, so the frame found
    // below can only come from that list.
    DatasetImages images;
    // Captured a second time because this open gets further than the refused ones, with the
    // trailer still in the file.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(images.open(noFrames));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::vector<SPtr<Tarnel::MapFrame>> frames;
    images.frames(frames);
    ASSERT_EQ(frames.size(), 1u);
    // The second field of the list line "a.jpg,42".
    EXPECT_EQ(frames[0]->_timestamp, 42);
}

// Two projects in one folder: site.orv names a folder that already holds files, own.orv names none
// and gets the default cache. Both open; the difference is whether the contents of the cache
// folder survive.
TEST(UntrustedProject, OpeningNeverEmptiesAFolderTheProgramDidNotMake)
{
    // A project saved in the home folder, whose file names the folder beside
    // it as the mosaic cache.
    const std::string home = tempDir() + "/home";
    // One file directly in the folder and one a level deeper, so that a partial clearing is
    // noticed as well as a full one.
    fs::create_directories(home + "/Documents/letters");
    writeFile(home + "/Documents/letters/a.txt", "a");
    writeFile(home + "/Documents/b.txt", "b");
    // The relative name counts from the folder of the project file, which is why the message below
    // speaks of Documents under home.
    writeFile(home + "/site.orv", "ProjectType = none\nTessara.CacheFolder = Documents\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(OrvaneProject().open(home + "/site.orv"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Mosaic cache folder " + home +
                                                          "/Documents is used as it is and not emptied"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(home + "/Documents/letters/a.txt"));
    EXPECT_TRUE(fs::exists(home + "/Documents/b.txt"));

    // The cache the program makes itself is emptied at every open.
    writeFile(home + "/own.orv", "ProjectType = none\n");
    // The first open makes the default cache. It has to come before the tile is written, which
    // needs the folder to exist.
    EXPECT_TRUE(OrvaneProject().open(home + "/own.orv"));
    const std::string cache = home + "/tessara/tilecache";
    ASSERT_TRUE(fs::is_directory(cache));
    writeFile(cache + "/tile.png", "t");
    // The tile was put there between the two opens, so its absence afterwards shows that the
    // second one emptied the folder.
    EXPECT_TRUE(OrvaneProject().open(home + "/own.orv"));
    EXPECT_FALSE(fs::exists(cache + "/tile.png"));
}

// A refused cache folder does not stop the project from opening. Instead the log names the reason,
// the setting is replaced in the config and no folder appears on the disk. The last part opens an
// acceptable value, so that refusing everything would not pass.
TEST(UntrustedProject, FolderOutsideTheProjectIsNeverMadeOrWrittenTo)
{
    // The mosaic cache folder of a project file is made at the open and
    // written by the engine: outside the project folder it is not used.
    const std::string root = tempDir();
    fs::create_directories(root + "/site");
    fs::create_directories(root + "/elsewhere");
    fs::create_symlink(root + "/elsewhere", root + "/site/link");
    // The last row looks harmless as text: striking out "link/.." leaves site/escape. The file
    // system follows the link first, to elsewhere, whose parent is root, and so arrives at
    // root/escape. For "../outside/cache" the check is on outside itself, since not even the
    // parent folder may be made.
    const struct {
        std::string value;
        std::string mustNotExist;
    } refused[] = {
        {root + "/elsewhere/cache", root + "/elsewhere/cache"},
        {"../outside/cache", root + "/outside"},
        {"link/cache", root + "/elsewhere/cache"},
        {"link/../escape", root + "/escape"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.value);
        // The value goes into the attribute unescaped, so a new row must not contain a quote, "&"
        // or "<".
        writeFile(root + "/site/site.orv", "<project><ProjectType value=\"none\"/><Tessara><CacheFolder value=\"" +
                                               c.value + "\"/></Tessara></project>\n");
        OrvaneProject project;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(project.open(root + "/site/site.orv"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is not used: it lies outside the project folder"), std::string::npos) << err;
        // The fallback "?" sets a missing key apart from a stored value: this checks what the open
        // left in the config, where later readers look.
        EXPECT_EQ(project.config().GetString("Tessara.CacheFolder", "?"), "");
        EXPECT_FALSE(fs::exists(c.mustNotExist));
    }

    // Nor through a link inside the project, wherever it leads.
    fs::create_directories(root + "/site/real");
    // This link leads to a folder that is itself inside the project, so the outside rule does not
    // cover it. The link alone is the reason for refusal, hence the different message.
    fs::create_directory_symlink(root + "/site/real", root + "/site/inner");
    writeFile(root + "/site/site.orv",
              "<project><ProjectType value=\"none\"/><Tessara><CacheFolder value=\"inner/cache\"/></Tessara></project>\n");
    {
        OrvaneProject project;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(project.open(root + "/site/site.orv"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("is not used: it is reached through the link " + root + "/site/inner"), std::string::npos)
            << err;
        EXPECT_EQ(project.config().GetString("Tessara.CacheFolder", "?"), "");
        // Where inner/cache would have ended up had the link been followed.
        EXPECT_FALSE(fs::exists(root + "/site/real/cache"));
    }

    writeFile(root + "/site/site.orv",
              "<project><ProjectType value=\"none\"/><Tessara><CacheFolder value=\"mine/cache\"/></Tessara></project>\n");
    OrvaneProject project;
    EXPECT_TRUE(project.open(root + "/site/site.orv"));
    // An accepted value stays relative, as written in the file, although the folder itself is made
    // below the project.
    EXPECT_EQ(project.config().GetString("Tessara.CacheFolder", "?"), "mine/cache");
    EXPECT_TRUE(fs::is_directory(root + "/site/mine/cache"));
}

namespace {

// A file of `bytes` that takes no room on the disk.
void writeSparse(const std::string& path, std::uint64_t bytes)
{
    // resize_file needs a file that exists, so an empty one is made first; the bytes added to it
    // read as zeros.
    writeFile(path, "");
    fs::resize_file(path, bytes);
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    // One allocation instead of repeated growth: the largest text built here is 3000001 times 4
    // bytes, about 12 MB.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

}  // namespace

// Each row breaks one bound and expects the message of just that bound, so its file has to stay
// within the others. The three million elements, for example, take about 12 MB, far below the
// 134217728 bytes allowed for a project file.
TEST(UntrustedProject, FilesPastTheBoundsOfTheirKindAreRefusedWithAMessage)
{
    // Sizes a file claims cost its sender nothing: a sparse file of a
    // gigabyte, an endless line, lines or elements by the million.
    const std::string folder = tempDir() + "/site";
    fs::create_directories(folder);
    // Gives the image datasets below a camera, so that the path or the number of frames is what
    // they are refused for.
    const std::string camera = "<Dataset><Camera value=\"Cam1\"/></Dataset>"
                               "<Cam1><Paraments value=\"[640 480 500 500 320 240]\"/></Cam1>";
    // Counts lie just past their bound, such as 100001 against 100000. In the row of elements and
    // texts neither kind is enough alone: 1500001 of each make 3000002 nodes.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;  // given the file to make
        std::string file;
        std::function<bool(const std::string&)> read;  // given that file
        std::string message;
    } cases[] = {
        {"project file of a gigabyte", [](const std::string& f) { writeSparse(f, std::uint64_t(1) << 30); },
         "big.orv", [](const std::string& f) { return OrvaneProject().open(f); },
         "Not read: project file @ holds 1073741824 bytes; at most 134217728 are taken."},
        {"live project of a gigabyte", [](const std::string& f) { writeSparse(f, std::uint64_t(1) << 30); },
         "live.orv", [](const std::string& f) { return DatasetNetwork().open(f); },
         "Not read: project file @ holds 1073741824 bytes; at most 134217728 are taken."},
        {"project of three million elements",
         [](const std::string& f) { writeFile(f, "<project/><x>" + repeated("<a/>", 3000001) + "</x>"); },
         "elements.orv", [](const std::string& f) { return OrvaneProject().open(f); },
         "Not read: project file @ holds more than 3000000 elements, attributes and texts."},
        // Each text between two elements parses into a node of its own.
        {"project of elements and texts",
         [](const std::string& f) { writeFile(f, "<project/><x>" + repeated("<a/>t", 1500001) + "</x>"); },
         "texts.orv", [](const std::string& f) { return OrvaneProject().open(f); },
         "Not read: project file @ holds more than 3000000 elements, attributes and texts."},
        {"project of 100001 variables",
         [](const std::string& f) { writeFile(f, "<project>" + repeated("<v value=\"1\"/>", 100001) + "</project>"); },
         "variables.orv", [](const std::string& f) { return OrvaneProject().open(f); },
         "Not read: project file @ holds more than 100000 variables."},
        // Every variable's name repeats the names of the elements it is in.
        {"project of long nested names",
         [](const std::string& f) {
             // A small file with large names: 50 nested names of 1000 bytes put some 50000 bytes
             // before each v, and 400 such variables come to about 20 million bytes, past
             // 16777216. The file itself is only about 105 KB.
             const std::string name(1000, 'n');
             writeFile(f, "<project>" + repeated("<" + name + ">", 50) + repeated("<v value=\"\"/>", 400) +
                              repeated("</" + name + ">", 50) + "</project>");
         },
         "names.orv", [](const std::string& f) { return OrvaneProject().open(f); },
         "Not read: project file @ holds variables of more than 16777216 bytes."},
        {"project of an image path no file can have",
         [&](const std::string& f) {
             // One byte past the 4096 allowed for a path.
             writeFile(f, "<project>" + camera + "</project><images><f image=\"" + std::string(4097, 'a') +
                              "\"/></images>");
         },
         "path.orv", [](const std::string& f) { return DatasetImages().open(f); },
         "Not read: project file @ names an image path of more than 4096 bytes."},
        {"project of 100001 frames",
         [&](const std::string& f) {
             writeFile(f, "<project>" + camera + "</project><images>" + repeated("<f image=\"a.jpg\"/>", 100001) +
                              "</images>");
         },
         "frames.orv", [](const std::string& f) { return DatasetImages().open(f); },
         "Not read: project file @ lists more than 100000 frames."},
        {"image list of a gigabyte", [](const std::string& f) { writeSparse(f, std::uint64_t(1) << 30); },
         "big.imgs", [](const std::string& f) { return DatasetImages().open(f); },
         "Not read: image list @ holds 1073741824 bytes; at most 16777216 are taken."},
        {"image list with an endless line", [](const std::string& f) { writeFile(f, "a.jpg\n" + repeated("x", 5000)); },
         "line.imgs", [](const std::string& f) { return DatasetImages().open(f); },
         "Not read: image list @ has a line of more than 4096 bytes (line 2)."},
        {"image list of 100001 lines", [](const std::string& f) { writeFile(f, repeated("\n", 100001)); },
         "lines.imgs", [](const std::string& f) { return DatasetImages().open(f); },
         "Not read: image list @ has more than 100000 lines."},
        {"frame list of a gigabyte",
         [&](const std::string& f) {
             // The frame list is not opened by itself but found beside a project, so this row also
             // writes a valid script.orv, and its read opens that instead of the file it is given.
             writeFile(folder + "/script.orv", "Dataset.Camera = Cam1\nCam1.Paraments = [640 480 500 500 320 240]\n");
             writeSparse(f, std::uint64_t(1) << 30);
         },
         "imageLists.txt", [&](const std::string&) { return DatasetImages().open(folder + "/script.orv"); },
         "Not read: frame list @ holds 1073741824 bytes; at most 67108864 are taken."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/" + c.file;
        c.make(file);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.read(file));
        const std::string err = testing::internal::GetCapturedStderr();
        std::string message = c.message;
        // Every message in this table needs its "@": without one, find gives npos and replace
        // throws std::out_of_range.
        message.replace(message.find('@'), 1, file);
        // The log is cut to 2000 characters, so a failure on one of these huge inputs does not
        // flood the test output.
        EXPECT_NE(err.find(message), std::string::npos) << err.substr(0, 2000);
        fs::remove(file);
    }
}
