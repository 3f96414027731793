// Reading the variables of a project file's XML form.

#include "framework/config/Config.h"
#include "project/files/ConfigXml.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>

using namespace orvane::test;

namespace {

std::string projectFile(const std::string& name, const std::string& text)
{
    const std::string path = tempDir() + "/" + name;
    writeFile(path, text);
    return path;
}

std::map<std::string, std::string> texts(Tarnel::Config& store)
{
    // The returned copy is made before the guard lets go, so callers compare a snapshot. A caller
    // that already holds dataMutex must not call this, as a std::mutex cannot be locked twice by
    // one thread.
    std::lock_guard<std::mutex> guard(store.dataMutex);
    return store.textTable;
}

}  // namespace

TEST(LoadConfigXml, ElementPathsBecomeVariableNames)
{
    // A variable's name is its element path below "project", joined by dots, and only the
    // attribute "value" is taken. Escapes such as _x34_ and _x2F_ in element names turn back into
    // characters, giving "4K/Cam (v2)", while the plain underscores of "Cam.v2_8.8_4000x3000"
    // stay. Dots inside an element name are kept as well, so "Cam.0" with "x" below it becomes
    // "Cam.0.x".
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
    // One entry the file does not mention and one it does: loading adds to the store and
    // overwrites by name, but does not clear it first.
    store.Insert("Kept", "old");
    store.Insert("SLAM.nFeature", "500");
    ASSERT_TRUE(loadConfigXml(store, file));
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
    // Comparing the whole table also catches entries too many, such as one for "SLAM", which has
    // no value of its own, or for anything under "images", outside the project.
    EXPECT_EQ(texts(store), expected);
}

TEST(LoadConfigXml, RepeatedNamesAreAssignedDepthFirstInDocumentOrder)
{
    // The last assignment of a name wins, so the walk order shows: level by
    // level it would end with the nested "deep".
    const std::string file = projectFile("order.orv",
        "<project><A value=\"parent\"><B value=\"deep\"/></A><A.B value=\"shallow\"/></project>");
    Tarnel::Config store;
    ASSERT_TRUE(loadConfigXml(store, file));
    EXPECT_EQ(store.GetString("A"), "parent");
    // B inside A and the element "A.B" lead to the same name. The second comes later in the
    // document, so it wins.
    EXPECT_EQ(store.GetString("A.B"), "shallow");
}

TEST(LoadConfigXml, AssignmentReTypesEarlierLookups)
{
    const std::string file = projectFile("typed.orv", "<project><SLAM><nFeature value=\"1000\"/></SLAM></project>");
    Tarnel::Config store;
    store.Insert("SLAM.nFeature", "500");
    // The reference is taken before the load and read after it. Code that holds on to such a
    // reference sees the new value, 1000 in place of 500, without another lookup.
    int& features = store.GetInt("SLAM.nFeature", 0);
    ASSERT_TRUE(loadConfigXml(store, file));
    EXPECT_EQ(features, 1000);
}

TEST(LoadConfigXml, FailuresLeaveTheStoreAlone)
{
    // "not closed" is the telling case: its A could be read before the error, but nothing may
    // reach the store unless the whole file parses.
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
        EXPECT_FALSE(loadConfigXml(store, projectFile(std::string(name) + ".orv", text)));
        EXPECT_TRUE(texts(store).empty());
    }
    Tarnel::Config store;
    EXPECT_FALSE(loadConfigXml(store, tempDir() + "/missing.orv"));
    // A directory is refused through the return value, just like a missing file.
    EXPECT_FALSE(loadConfigXml(store, tempDir()));
    const std::string pipe = tempDir() + "/pipe.orv";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(loadConfigXml(store, pipe)) << "a named pipe is no project file, and must not block";
}

TEST(LoadConfigXml, ProjectNeedNotBeTheFirstTopLevelElement)
{
    // The header has a value too, but lies outside "project", so it must neither stop the search
    // for the project nor become a variable.
    const std::string file = projectFile("second.orv", "<header value=\"x\"/><project><A value=\"1\"/></project>");
    Tarnel::Config store;
    ASSERT_TRUE(loadConfigXml(store, file));
    EXPECT_EQ(texts(store), (std::map<std::string, std::string>{{"A", "1"}}));
}
