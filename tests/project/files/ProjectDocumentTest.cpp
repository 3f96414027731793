// Reading a project file: the variables of its XML form, and the bounds
// past which a file from someone else is refused.

#include "framework/config/Config.h"
#include "project/dataset/OrvaneDataset.h"
#include "project/files/FileLimits.h"
#include "project/files/ProjectDocument.h"
#include "project/files/ProjectVariables.h"
#include "project/project/OrvaneProject.h"
#include "tests/project/project/ProjectDoubles.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace orvane::test;

namespace {

std::string projectFile(const std::string& name, const std::string& text)
{
    const std::string path = tempDir() + "/" + name;
    writeFile(path, text);
    return path;
}

bool readXmlForm(Tarnel::Config& store, const std::string& file)
{
    return ProjectDocument().readXml(store, file) == ProjectFileForm::Xml;
}

std::map<std::string, std::string> texts(Tarnel::Config& store)
{
    std::lock_guard<std::mutex> guard(store.dataMutex);
    return store.textTable;
}

}  // namespace

TEST(ProjectXmlForm, ElementPathsBecomeVariableNames)
{
    const std::string file = projectFile("site.orv",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<project>\n"
        "    <A value=\"1\">\n"
        "        <b value=\"2\" other=\"ignored\"/>\n"
        "    </A>\n"
        "    <ProjectName value=\"site &amp; &lt;more&gt; &#x41;\"/>\n"
        "    <SLAM>\n"
        "        <MaxOverlap value=\"0.92\"/>\n"
        "        <nFeature value=\"1000\"/>\n"
        "        <Deep><Deeper><Deepest value=\"  kept  \"/></Deeper></Deep>\n"
        "    </SLAM>\n"
        "    <Cam.v2_8.8_4000x3000>\n"
        "        <Paraments value=\"[4000 3000 3000 3000 2000 1500]\"/>\n"
        "    </Cam.v2_8.8_4000x3000>\n"
        "    <_x34_K_x2F_Cam_x20__x28_v2_x29_><CameraType value=\"PinHole\"/></_x34_K_x2F_Cam_x20__x28_v2_x29_>\n"
        "    <Empty value=\"\"/>\n"
        "    <Cam.0><x value=\"5\"/></Cam.0>\n"
        "</project>\n"
        "<images><OrvaneFrame image=\"a.jpg\"/></images>\n");

    Tarnel::Config store;
    store.Insert("Kept", "old");
    store.Insert("SLAM.nFeature", "500");
    ASSERT_TRUE(readXmlForm(store, file));
    const std::map<std::string, std::string> expected = {
        {"A", "1"},
        {"A.b", "2"},
        {"Cam.0.x", "5"},
        {"Cam.v2_8.8_4000x3000.Paraments", "[4000 3000 3000 3000 2000 1500]"},
        {"Empty", ""},
        {"4K/Cam (v2).CameraType", "PinHole"},
        {"Kept", "old"},
        {"ProjectName", "site & <more> A"},
        {"SLAM.Deep.Deeper.Deepest", "  kept  "},
        {"SLAM.MaxOverlap", "0.92"},
        {"SLAM.nFeature", "1000"},
    };
    EXPECT_EQ(texts(store), expected);
}

TEST(ProjectXmlForm, RepeatedNamesAreAssignedDepthFirstInDocumentOrder)
{
    // The last assignment of a name wins, so the walk order shows: level by
    // level it would end with the nested "deep".
    const std::string file = projectFile("order.orv",
        "<project><A value=\"parent\"><B value=\"deep\"/></A><A.B value=\"shallow\"/></project>");
    Tarnel::Config store;
    ASSERT_TRUE(readXmlForm(store, file));
    EXPECT_EQ(store.GetString("A"), "parent");
    EXPECT_EQ(store.GetString("A.B"), "shallow");
}

TEST(ProjectXmlForm, AssignmentReTypesEarlierLookups)
{
    const std::string file = projectFile("typed.orv", "<project><SLAM><nFeature value=\"1000\"/></SLAM></project>");
    Tarnel::Config store;
    store.Insert("SLAM.nFeature", "500");
    int& features = store.GetInt("SLAM.nFeature", 0);
    ASSERT_TRUE(readXmlForm(store, file));
    EXPECT_EQ(features, 1000);
}

TEST(ProjectXmlForm, FailuresLeaveTheStoreAlone)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"blank", "  \n"},
        {"not closed", "<project><A value=\"1\">"},
        {"other root", "<?xml version=\"1.0\"?><config><A value=\"1\"/></config>"},
        {"script", "A = 1\nB = 2\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        Tarnel::Config store;
        EXPECT_FALSE(readXmlForm(store, projectFile(std::string(name) + ".orv", text)));
        EXPECT_TRUE(texts(store).empty());
    }
    Tarnel::Config store;
    EXPECT_FALSE(readXmlForm(store, tempDir() + "/missing.orv"));
    EXPECT_FALSE(readXmlForm(store, tempDir()));
    const std::string pipe = tempDir() + "/pipe.orv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readXmlForm(store, pipe)) << "a named pipe is no project file, and must not block";
}

TEST(ProjectXmlForm, ProjectNeedNotBeTheFirstTopLevelElement)
{
    const std::string file = projectFile("second.orv", "<header value=\"x\"/><project><A value=\"1\"/></project>");
    Tarnel::Config store;
    ASSERT_TRUE(readXmlForm(store, file));
    EXPECT_EQ(texts(store), (std::map<std::string, std::string>{{"A", "1"}}));
}

namespace {

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// `count` attributes "a0" ... as they stand in a tag.
std::string attributes(std::size_t count, const std::string& value = "")
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"" + value + "\"";
    return text;
}

// A project file whose one variable is `depth - 1` elements below "project".
std::string nested(std::size_t depth)
{
    return "<project>" + repeated("<n>", depth - 2) + "<v value=\"1\"/>" + repeated("</n>", depth - 2) +
           "</project>";
}

// What the reader logged while `read` ran.
std::string logOf(const std::function<void()>& read)
{
    testing::internal::CaptureStderr();
    read();
    return testing::internal::GetCapturedStderr();
}

}  // namespace

// The parser compares every attribute with all earlier ones of its tag, so
// a file of one long tag parses for hours; past its depth it stops without
// a word. Such files are refused, with the reason, before the parser sees
// them; files up to the bounds are read.
TEST(ProjectDocument, FilesPastTheParsersBoundsAreRefusedWithTheReason)
{
    const std::string tooMany = "has a tag with more than 64 attributes.";
    const struct {
        const char* name;
        std::string text;
        std::string reason;    // empty: read
        std::string variable;  // read: a variable it holds
    } cases[] = {
        {"element", "<project" + attributes(65) + "><A value=\"1\"/></project>", tooMany, ""},
        {"closing tag", "<project><A value=\"1\"/></project" + attributes(65) + ">", tooMany, ""},
        {"past a quoted '>'", "<project b=\">\"" + attributes(64) + "><A value=\"1\"/></project>", tooMany, ""},
        // Neither a '=' in a value or a comment nor a closing tag of its own
        // adds to a tag's attributes.
        {"64 attributes",
         "<project" + attributes(64, "a=b") + "><!-- " + attributes(65) + " --><A value=\"=\"" + attributes(63) +
             "></A" + attributes(64) + "></project>",
         "", "A"},
        {"99 deep", nested(99), "nests elements more than 98 deep.", ""},
        {"98 deep", nested(98), "", repeated("n.", 96) + "v"},
        {"long script", "A = 1\n" + std::string(4 << 20, '#'), "is a script of more than 4194304 bytes.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = projectFile("project.orv", c.text);
        Tarnel::Config store;
        ProjectDocument document;
        bool read = false;
        const std::string log = logOf([&] { read = document.read(store, file); });
        if (c.reason.empty()) {
            EXPECT_TRUE(read);
            EXPECT_EQ(document.form(), ProjectFileForm::Xml);
            EXPECT_EQ(texts(store).count(c.variable), 1u);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(document.form(), ProjectFileForm::Refused);
        EXPECT_NE(log.find("Orvane:3 Not read: project file " + file + " " + c.reason + "\n"), std::string::npos)
            << log;
        EXPECT_TRUE(texts(store).empty());
    }
}

namespace {

// The threads of this process that carry the name.
int threadsNamed(const std::string& name)
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string text;
        std::getline(comm, text);
        count += text == name;
    }
    return count;
}

}  // namespace

// Parsing the largest file accepted takes seconds, and the parser cannot be
// stopped: a cancelled read returns at once and leaves the parse behind.
TEST(ProjectDocument, ACancelledReadDoesNotWaitForTheParse)
{
    const std::string file = projectFile(
        "big.orv", "<project><A value=\"1\"/></project><images>" + repeated("<f a=\"1\"/>", 1400000) + "</images>");
    std::atomic<bool> cancelled{false};
    Tarnel::Config store;
    ProjectDocument document;
    auto reading = std::async(std::launch::async, [&] { return document.read(store, file, &cancelled); });
    ASSERT_TRUE(eventually([] { return threadsNamed("project parse") == 1; }));
    cancelled = true;
    EXPECT_FALSE(reading.get());
    EXPECT_EQ(document.form(), ProjectFileForm::Cancelled);
    EXPECT_EQ(threadsNamed("project parse"), 1) << "the read ended with the parse";
    EXPECT_TRUE(texts(store).empty());
}

namespace {

long peakKb()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// `count` empty elements and then one variable, inside one element of a
// name of `nameBytes` bytes.
std::string longNamedProject(std::size_t nameBytes, std::size_t count)
{
    const std::string name(nameBytes, 'n');
    return "<project><ProjectName value=\"long\"/><" + name + ">" + repeated("<a/>", count) +
           "<v value=\"1\"/></" + name + "></project>";
}

}  // namespace

// Elements without a value lend their names only to the variables below
// them: thousands of empty elements under a long name cost no more than
// the file, not a copy of the long name each.
TEST(ProjectDocument, EmptyElementsUnderALongNameCostNoNames)
{
    const std::size_t nameBytes = 100000;
    const std::string file = projectFile("long.orv", longNamedProject(nameBytes, 4000));
    Tarnel::Config store;
    const long before = peakKb();
    ASSERT_TRUE(readXmlForm(store, file));
    // A name for every element would take 400 MB.
    EXPECT_LT(peakKb() - before, 64 * 1024 + kFreedMemoryKeptKiB) << "KB taken at the peak";
    const auto read = texts(store);
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(read.count(std::string(nameBytes, 'n') + ".v"), 1u);
    EXPECT_EQ(read.count("ProjectName"), 1u);
}

// Both walks over the variables look at the stop request as they go: a
// request that comes while they walk ends them early.
TEST(ProjectDocument, TheVariableWalksEndAtAStopRequest)
{
    // More variables than a file may hold: walked to their end, they are
    // refused, or all named.
    const std::size_t count = kMaxProjectVariables * 2;
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(("<project>" + repeated("<v value=\"1\"/>", count) + "</project>").c_str()),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement& project = *document.FirstChildElement("project");
    const auto never = [] { return false; };
    ASSERT_EQ(variablesBreach(project, never), ProjectRefusal::Variables);
    ASSERT_EQ(projectVariables(project, never).size(), count);

    // Set while the walk goes on, at its first look.
    int looks = 0;
    const auto stop = [&looks] { return ++looks > 1; };
    EXPECT_EQ(variablesBreach(project, stop), ProjectRefusal::None);
    looks = 0;
    EXPECT_LT(projectVariables(project, stop).size(), count / 10);
}

// A live project's file is read once: the stream's address comes from what
// the project read.
TEST(ProjectDocument, ALiveProjectIsReadOnce)
{
    const std::string file = projectFile("live.orv", "<project><ProjectType value=\"Internet\"/><Dataset>"
                                                     "<IP value=\"127.0.0.1\"/><Port value=\"21401\"/></Dataset>"
                                                     "</project>\n");
    FileOpens opens(file);
    OrvaneProject project;
    ASSERT_TRUE(project.open(file));
    const SPtr<OrvaneDataset> dataset = project.dataset();
    ASSERT_TRUE(dataset);
    EXPECT_TRUE(eventually([&] { return dataset->liveStatus().link.contains("127.0.0.1:21401"); }))
        << dataset->liveStatus().link.toStdString();
    EXPECT_EQ(opens.count(), 1);
}
