/*
 * Checks on real folder trees what resetCacheFolder and removeFolder delete, create and leave
 * alone. Contents may go only when the cache lies below the project folder and holds the
 * .orvane-cache marker; a link is removed as a link, and a missing folder is created. Most tests
 * build a CacheLayout, make the call and then look at the disk. A table of cache values covers the
 * ways a project file can name the folder.
 */
#include "project/project/CacheFolder.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <string>

namespace fs = std::filesystem;
using orvane::test::tempDir;
using orvane::test::writeFile;

namespace {

// A project folder whose cache (made by the program, so it has its marker)
// holds a file, a sub-folder with a file, a hidden file and a link to a
// folder outside the project that must survive.
struct CacheLayout {
    // Each path is built from the ones above it, and members are initialised in the order of
    // declaration, so that order matters.
    fs::path root = fs::path(tempDir()) / "work";
    fs::path project = root / "site";
    fs::path cache = project / "tessara" / "tilecache";
    fs::path outside = root / "elsewhere";

    CacheLayout()
    {
        // This also creates the project folder and the cache itself, which the files and the link
        // below need.
        fs::create_directories(cache / "15");
        fs::create_directories(outside);
        writeFile((cache / "tile.png").string(), "t");
        writeFile((cache / "15" / "a.png").string(), "a");
        writeFile((cache / ".keep").string(), "k");
        writeFile((cache / ".orvane-cache").string(), "");
        writeFile((outside / "precious.txt").string(), "p");
        writeFile((project / "site.orv").string(), "<project/>");
        fs::create_directory_symlink(outside, cache / "link");
    }

    bool cacheEmptied() const
    {
        // symlink_status looks at the link itself. A plain exists would follow it, and a link left
        // behind with its target deleted would pass as removed.
        return !fs::exists(cache / "tile.png") && !fs::exists(cache / "15") &&
               !fs::exists(fs::symlink_status(cache / "link"));
    }
    // Not the opposite of cacheEmptied: in a half-emptied cache both are false, so the tests that
    // expect no deletion check this as well.
    bool untouched() const { return fs::exists(cache / "tile.png") && fs::exists(cache / "15" / "a.png"); }
};

}  // namespace

TEST(CacheFolderTest, EmptiesTheCacheBelowTheProjectWithoutFollowingLinks)
{
    CacheLayout layout;
    resetCacheFolder(QString::fromStdString(layout.project.string()),
                     QString::fromStdString(layout.cache.string()));
    EXPECT_TRUE(layout.cacheEmptied());
    EXPECT_TRUE(fs::exists(layout.cache / ".keep")) << "hidden entries stay";
    EXPECT_TRUE(fs::is_directory(layout.cache));
    EXPECT_TRUE(fs::exists(layout.outside / "precious.txt")) << "the link was followed";
    EXPECT_TRUE(fs::exists(layout.project / "site.orv"));
}

TEST(CacheFolderTest, RemovedCacheIsCreatedAgainWithItsMarker)
{
    CacheLayout layout;
    fs::remove_all(layout.cache);
    const QString project = QString::fromStdString(layout.project.string());
    const QString cache = QString::fromStdString(layout.cache.string());
    resetCacheFolder(project, cache);
    EXPECT_TRUE(fs::is_regular_file(layout.cache / ".orvane-cache"));
    // The marker is the only entry, so nothing else is put into a new cache.
    EXPECT_EQ(std::distance(fs::directory_iterator(layout.cache), {}), 1);

    writeFile((layout.cache / "tile.png").string(), "t");
    resetCacheFolder(project, cache);
    // Depends on the marker written by the first reset; without it the folder would count as
    // someone else's and keep the tile.
    EXPECT_FALSE(fs::exists(layout.cache / "tile.png")) << "the next open empties it";
}

TEST(CacheFolderTest, FolderTheProgramDidNotMakeIsNeverEmptied)
{
    // A project saved in the home folder, whose file someone edited to name
    // the folder beside it as its cache.
    const fs::path home = fs::path(tempDir()) / "home";
    // Documents lies below the project folder, so its place alone would allow emptying. Only the
    // missing marker protects the letters.
    fs::create_directories(home / "Documents" / "letters");
    writeFile((home / "Documents" / "letters" / "a.txt").string(), "a");
    writeFile((home / "site.orv").string(), "<project/>");
    CacheLayout layout;
    // The rest of the layout is the one the first test sees emptied, so the marker alone makes the
    // difference.
    fs::remove(layout.cache / ".orvane-cache");  // made by another program

    for (const auto& [project, cache] : {std::pair{home, home / "Documents"}, std::pair{layout.project, layout.cache}}) {
        // Captured anew in each round, so the message must come from this very call and name this
        // very folder.
        testing::internal::CaptureStderr();
        resetCacheFolder(QString::fromStdString(project.string()), QString::fromStdString(cache.string()));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Mosaic cache folder " + cache.string() +
                                                              " is used as it is and not emptied"),
                  std::string::npos);
        // Adding a marker here would let the next reset empty the folder.
        EXPECT_FALSE(fs::exists(cache / ".orvane-cache"));
    }
    EXPECT_TRUE(fs::exists(home / "Documents" / "letters" / "a.txt"));
    EXPECT_TRUE(layout.untouched());
}

struct CacheValueCase {
    const char* name;
    std::string value;     // "@" stands for the project folder, "%" for the folder outside it
    bool emptied;          // the layout's cache lost its contents
    // An empty string means there is nothing to check.
    const char* created;   // folder that must exist afterwards, relative to the work root
    // Makes GoogleTest show the case's name in its messages instead of its own rendering of the
    // struct.
    friend void PrintTo(const CacheValueCase& c, std::ostream* os) { *os << c.name; }
};

class CacheValueTest : public ::testing::TestWithParam<CacheValueCase> {};

TEST_P(CacheValueTest, DeletesOnlyBelowTheProjectFolder)
{
    CacheLayout layout;
    std::string value = GetParam().value;
    // Paths of the layout are not known when the table is built, so the placeholder is replaced
    // here: "%/cache" becomes the outside folder followed by "/cache".
    if (!value.empty() && value[0] == '@')
        value = layout.project.string() + value.substr(1);
    if (!value.empty() && value[0] == '%')
        value = layout.outside.string() + value.substr(1);
    // The working folder differs from the project folder: relative values
    // must not depend on it.
    fs::current_path(layout.root);
    resetCacheFolder(QString::fromStdString(layout.project.string()), QString::fromStdString(value));

    // This looks at the layout's own cache, whichever folder the value names. For "other/cache" it
    // has to be false, because that cache was not the one given.
    EXPECT_EQ(layout.cacheEmptied(), GetParam().emptied);
    if (!GetParam().emptied) {
        EXPECT_TRUE(layout.untouched());
    }
    EXPECT_TRUE(fs::exists(layout.outside / "precious.txt"));
    EXPECT_TRUE(fs::exists(layout.project / "site.orv"));
    if (*GetParam().created) {
        EXPECT_TRUE(fs::is_directory(layout.root / GetParam().created));
    }
}

// The folder "x" doesn't exist, so "x/../" has to be resolved without it. The link case is below
// the project by its spelling but leads outside, so the place it leads to must decide. The case
// names become part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(
    Values, CacheValueTest,
    ::testing::Values(
        CacheValueCase{"RelativeFromProjectFolder", "tessara/tilecache", true, "site/tessara/tilecache"},
        CacheValueCase{"RelativeWithDots", "x/../tessara/tilecache", true, "site/tessara/tilecache"},
        CacheValueCase{"Empty", "", false, ""},
        CacheValueCase{"TheProjectFolderItself", ".", false, "site"},
        CacheValueCase{"AboveTheProject", "..", false, ""},
        CacheValueCase{"OutsideIsOnlyCreated", "%/cache", false, "elsewhere/cache"},
        CacheValueCase{"LinkOutOfTheProject", "tessara/tilecache/link", false, "elsewhere"},
        CacheValueCase{"NewRelativeFolder", "other/cache", false, "site/other/cache"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CacheFolderTest, RemoveFolderResults)
{
    // A null path is a failure, whereas a folder that is already missing counts as removed.
    EXPECT_FALSE(removeFolder(QString()));
    EXPECT_TRUE(removeFolder(QString::fromStdString(tempDir() + "/missing")));
    CacheLayout layout;
    EXPECT_FALSE(removeFolder(QString::fromStdString(layout.cache.string()))) << "a hidden file keeps it";
    // Both dot files have to go before the folder can be removed, the marker included.
    fs::remove(layout.cache / ".keep");
    fs::remove(layout.cache / ".orvane-cache");
    EXPECT_TRUE(removeFolder(QString::fromStdString(layout.cache.string())));
    EXPECT_FALSE(fs::exists(layout.cache));
}
