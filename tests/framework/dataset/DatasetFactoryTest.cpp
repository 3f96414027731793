/*
 * Checks how a path's extension picks the function that creates a dataset, either one registered
 * in the program or one found in a plug-in library, and how a plain Dataset passes calls on to the
 * dataset it opened. Before each test the fixture sets the library search settings and registers
 * "memo". The factory and the configuration are reached through Instance(), so registrations
 * outlast a test when several run in one process; the tests therefore add their own extensions
 * under different names.
 */
#include "framework/config/Config.h"
#include "framework/dataset/Dataset.h"
#include "framework/dataset/DatasetFactory.h"
#include "framework/loading/Registry.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Tarnel::Dataset;
using Tarnel::DatasetFactory;

// The name is a template argument, so it must be an array with static storage such as kMemo; a
// string literal is not accepted there.
template <const char* Name>
class NamedDataset : public Dataset {
public:
    std::string type() override { return Name; }
};
constexpr char kMemo[] = "DatasetMemo";
constexpr char kOther[] = "DatasetOther";

SPtr<Dataset> createMemo()
{
    return std::make_shared<NamedDataset<kMemo>>();
}

SPtr<Dataset> createOther()
{
    return std::make_shared<NamedDataset<kOther>>();
}

class DatasetFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Plug-ins are found in the test programs' folder only.
        ASSERT_EQ(::chdir(orvane::test::tempDir().c_str()), 0);
        Tarnel::Config& config = Tarnel::Config::Instance();
        config.Insert("LD_LIBRARY_PATH", "", true);
        config.Insert("TARNEL_LD_LIBRARY_PATH", "", true);
        config.Insert("TARNEL_LIBRARY_PATH", PLUGIN_FOLDER, true);
        // The result is not checked: when an earlier test in the same process has already
        // registered "memo", this call is refused and the same function stays in place.
        DatasetFactory::Instance().Register("memo", &createMemo);
    }
};

TEST_F(DatasetFactoryTest, ExtensionOfTheFilePartPicksTheKind)
{
    // The extension is what follows the last dot, and that dot must come after the last slash or
    // backslash: "/data/v1.fix/images" has none, while "/data/v1.2/list.memo" has "memo".
    const struct {
        const char* path;
        const char* type;  // empty: no dataset
    } cases[] = {
        {"list.memo", "DatasetMemo"},
        {"/data/v1.2/list.memo", "DatasetMemo"},
        {"flight.fix", "DatasetFix"},           // from the plug-in library
        {"C:\\data\\flight.fix", "DatasetFix"},
        {"/data/v1.fix/images", ""},            // the dot is in a folder name
        {"C:\\data\\v1.fix\\images", ""},
        {"/data/v1.memo/", ""},
        {"noextension", ""},
        {"endsindot.", ""},
        {"", ""},
        {"project.orv", ""},                    // no libtarnelDB_orv anywhere
        {"list.noentry", ""},                   // library without its entry
        {"list.MEMO", ""},                      // extensions are case-sensitive
    };
    for (const auto& c : cases) {
        const auto dataset = DatasetFactory::Instance().Create(c.path);
        // A null dataset is turned into an empty string, so one comparison covers both the kinds
        // and the refusals.
        EXPECT_EQ(dataset ? dataset->type() : "", c.type) << c.path;
        if (dataset) {
            EXPECT_FALSE(dataset->isOpened()) << c.path;
        }
    }
    // A library without the entry is still a loaded library.
    EXPECT_TRUE(Tarnel::Registry::Get("libtarnelDB_noentry"));
}

TEST_F(DatasetFactoryTest, FirstRegistrationOfAnExtensionWins)
{
    EXPECT_FALSE(DatasetFactory::Instance().Register("memo", &createOther));
    // A null function is refused without claiming the extension, which is why the next
    // registration of "other" succeeds.
    EXPECT_FALSE(DatasetFactory::Instance().Register("other", nullptr));
    EXPECT_TRUE(DatasetFactory::Instance().Register("other", &createOther));
    EXPECT_EQ(DatasetFactory::Instance().Create("a.memo")->type(), "DatasetMemo");
    EXPECT_EQ(DatasetFactory::Instance().Create("a.other")->type(), "DatasetOther");
}

TEST_F(DatasetFactoryTest, PlainDatasetForwardsToWhatItOpened)
{
    Dataset dataset;
    EXPECT_FALSE(dataset.open("project.orv"));
    EXPECT_EQ(dataset.type(), "Dataset");
    EXPECT_FALSE(dataset.isOpened());
    EXPECT_FALSE(dataset.grabFrame());

    ASSERT_TRUE(dataset.open("/flights/one.fix"));
    EXPECT_EQ(dataset.type(), "DatasetFix");
    EXPECT_TRUE(dataset.isOpened());

    // A failed open keeps what was opened before.
    EXPECT_FALSE(dataset.open("project.orv"));
    EXPECT_EQ(dataset.type(), "DatasetFix");
    // Ids 1 and 2 show that the failed open did not disturb the frame sequence either; the plug-in
    // has two frames, so the third grab gives null.
    const auto first = dataset.grabFrame();
    const auto second = dataset.grabFrame();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->_id, 1u);
    EXPECT_EQ(second->_id, 2u);
    EXPECT_FALSE(dataset.grabFrame());
}

TEST_F(DatasetFactoryTest, KindThatIsAPlainDatasetDoesNotOpenItself)
{
    // A plain dataset would ask the factory again for the same path, forever.
    DatasetFactory::Instance().Register("loop", [] { return std::make_shared<Dataset>(); });
    Dataset dataset;
    // The open must fail by returning; if the guard were lost, this call would recurse rather than
    // fail an expectation.
    EXPECT_FALSE(dataset.open("a.loop"));
    EXPECT_FALSE(dataset.isOpened());
    EXPECT_EQ(dataset.type(), "Dataset");
}

}  // namespace
