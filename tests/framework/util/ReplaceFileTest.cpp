#include "framework/util/ReplaceFile.h"
#include "framework/util/StaleTemporaries.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using orvane::test::caseDir;
using orvane::test::readFile;
using orvane::test::tempDir;
using orvane::test::writeFile;

// The user a stranger's files belong to.
constexpr uid_t kStranger = 65534;

// The pid of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// A link to a file of ours is followed when we made it, or when it lies in a
// folder only we may write to; a stranger's link in a folder that others
// may write to (a shared temporary folder) is not.
TEST(ReplaceFile, FollowsOnlyLinksNoStrangerCouldHavePlanted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a stranger's link can only be made by root";
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {"own link in a shared folder", 01777, kStranger, 0, true},
        {"stranger's link in a private folder of ours", 0700, 0, kStranger, true},
        {"stranger's link in a shared folder of ours", 01777, 0, kStranger, false},
        {"stranger's link in a stranger's folder", 0755, kStranger, kStranger, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = tempDir() + "/shared" + std::to_string(n);
        const std::string victim = tempDir() + "/victim" + std::to_string(n++);
        std::filesystem::create_directory(folder);
        writeFile(victim, "kept");
        const std::string link = folder + "/list.imgs";
        ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);

        EXPECT_EQ(Tarnel::replaceFile(link, "new"), c.followed);
        EXPECT_EQ(readFile(victim), c.followed ? "new" : "kept");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

TEST(ReplaceFile, AStrangersLinkFurtherAlongTheWayIsNotFollowedEither)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a stranger's link can only be made by root";
    const std::string shared = tempDir() + "/shared";
    const std::string victim = tempDir() + "/victim";
    std::filesystem::create_directory(shared);
    writeFile(victim, "kept");
    const std::string planted = shared + "/planted";
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), kStranger, kStranger), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string own = tempDir() + "/own";
    ASSERT_EQ(::symlink(planted.c_str(), own.c_str()), 0);

    EXPECT_FALSE(Tarnel::replaceFile(own, "new"));
    EXPECT_EQ(readFile(victim), "kept");
}

// The files a program writes into a folder on its own go through no link
// below it, whoever owns the link: a project unpacked from someone else's
// archive makes every link in it the user's own.
TEST(ReplaceFileBelow, FollowsNoLinkBelowTheFolder)
{
    const std::string root = caseDir();
    const std::string other = root + "/photos";
    fs::create_directories(other);
    writeFile(other + "/a.jpg", "photo");
    writeFile(root + "/victim.txt", "kept");
    struct Case {
        const char* name;
        std::string relative;
        std::function<void(const std::string& folder)> make;
        Tarnel::WriteResult::Outcome outcome;
        std::string link;  // below the folder
    } cases[] = {
        {"a folder link on the way", "thumbnail/a.jpg",
         [&](const std::string& f) { fs::create_directory_symlink(other, f + "/thumbnail"); },
         Tarnel::WriteResult::RefusedLink, "/thumbnail"},
        {"a link to a folder further down", "a/b/c.txt",
         [&](const std::string& f) {
             fs::create_directories(f + "/a");
             fs::create_directory_symlink(other, f + "/a/b");
         },
         Tarnel::WriteResult::RefusedLink, "/a/b"},
        {"the file a link", "site.tfw",
         [&](const std::string& f) { fs::create_symlink(root + "/victim.txt", f + "/site.tfw"); },
         Tarnel::WriteResult::RefusedLink, "/site.tfw"},
        {"the file a link that points nowhere yet", "site.prj",
         [&](const std::string& f) { fs::create_symlink(root + "/planted.txt", f + "/site.prj"); },
         Tarnel::WriteResult::RefusedLink, "/site.prj"},
        {"a link to a file inside the folder", "list.txt",
         [&](const std::string& f) {
             writeFile(f + "/real.txt", "kept");
             fs::create_symlink("real.txt", f + "/list.txt");
         },
         Tarnel::WriteResult::RefusedLink, "/list.txt"},
        {"the file a pipe", "site.orv", [&](const std::string& f) { ::mkfifo((f + "/site.orv").c_str(), 0600); },
         Tarnel::WriteResult::NoRegularFile, ""},
        {"a folder part missing", "missing/a.jpg", [](const std::string&) {}, Tarnel::WriteResult::Failed, ""},
        {"a part that leads up", "../victim.txt", [](const std::string&) {}, Tarnel::WriteResult::Failed, ""},
        {"plain folders", "thumbnail/a.jpg",
         [](const std::string& f) { fs::create_directories(f + "/thumbnail"); }, Tarnel::WriteResult::Written, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root + "/project" + std::to_string(n++);
        fs::create_directories(folder);
        c.make(folder);

        const Tarnel::WriteResult result = Tarnel::replaceFileBelow(folder, c.relative, "new");
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.link, c.link.empty() ? "" : folder + c.link);
        if (c.outcome == Tarnel::WriteResult::Written) {
            EXPECT_EQ(readFile(folder + "/" + c.relative), "new");
        }
    }
    EXPECT_EQ(readFile(other + "/a.jpg"), "photo");
    EXPECT_EQ(readFile(root + "/victim.txt"), "kept");
    EXPECT_EQ(readFile(root + "/project4/real.txt"), "kept");
    EXPECT_FALSE(fs::exists(root + "/planted.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1) << "no temporary left";

    // The folder itself is the user's choice: a link there is followed.
    const std::string linked = root + "/linked";
    fs::create_directory_symlink(other, linked);
    EXPECT_EQ(Tarnel::replaceFileBelow(linked, "b.jpg", "new").outcome, Tarnel::WriteResult::Written);
    EXPECT_EQ(readFile(other + "/b.jpg"), "new");
}

// Files that change together: the first takes its place only once the last
// is written, and one dropped leaves neither itself nor a temporary behind.
TEST(ReplaceFileBelow, APendingFileChangesNothingUntilCommitted)
{
    const std::string folder = caseDir();
    writeFile(folder + "/list.txt", "old");
    {
        Tarnel::PendingFile pending;
        ASSERT_TRUE(Tarnel::prepareFileBelow(folder, "list.txt", "new", pending));
        EXPECT_EQ(readFile(folder + "/list.txt"), "old");
        Tarnel::PendingFile fresh;
        ASSERT_TRUE(Tarnel::prepareFileBelow(folder, "fresh.txt", "new", fresh));
    }
    EXPECT_EQ(readFile(folder + "/list.txt"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    Tarnel::PendingFile pending;
    ASSERT_TRUE(Tarnel::prepareFileBelow(folder, "list.txt", "new", pending));
    EXPECT_TRUE(pending.commit());
    EXPECT_EQ(readFile(folder + "/list.txt"), "new");
    EXPECT_FALSE(pending.commit()) << "once";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A writer killed while it saved leaves its temporary beside the target;
// the next write of that target removes it. Saving many files into one
// folder lists the folder for such temporaries once, not once per file:
// for the thousands of thumbnails of a survey that made saving quadratic.
TEST(ReplaceFileBelow, ListsAFolderOnceForWhatKilledWritersLeft)
{
    const std::string folder = caseDir();
    const std::string thumbnails = folder + "/thumbnail";
    fs::create_directories(thumbnails);
    const pid_t ended = endedProcess();
    const auto leftBy = [](const std::string& target, long writer) {
        return target + ".tmp" + std::to_string(writer) + ".0";
    };
    // Of targets written below, of one that is not, and of a live writer.
    for (const std::string& name : {leftBy("a.jpg", ended), leftBy("b.jpg", ended), leftBy("c.jpg", ended),
                                    leftBy("a.jpg", 1)})
        writeFile(thumbnails + "/" + name, "left");
    Tarnel::StaleTemporaries& temporaries = Tarnel::StaleTemporaries::instance();
    const std::size_t before = temporaries.listings();

    constexpr int kFiles = 100;
    std::set<std::string> expected{leftBy("c.jpg", ended), leftBy("a.jpg", 1)};
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = i == 0 ? "a.jpg" : i == 1 ? "b.jpg" : std::to_string(i) + ".jpg";
        ASSERT_TRUE(Tarnel::replaceFileBelow(folder, "thumbnail/" + name, "thumbnail"));
        expected.insert(name);
    }
    EXPECT_EQ(namesIn(thumbnails), expected);
    EXPECT_EQ(temporaries.listings() - before, 1u) << "for " << kFiles << " files";

    // The same folder by its path is not listed again; another one is.
    ASSERT_TRUE(Tarnel::replaceFile(thumbnails + "/a.jpg", "again"));
    ASSERT_TRUE(Tarnel::replaceFileBelow(folder, "site.orv", "project"));
    EXPECT_EQ(temporaries.listings() - before, 2u);
}

TEST(ReplaceFileBelow, LinkBelowNamesTheFirstLinkOnTheWay)
{
    const std::string root = caseDir();
    fs::create_directories(root + "/p/real/deeper");
    fs::create_directory_symlink(root + "/p/real", root + "/p/link");
    fs::create_directory_symlink(root + "/p", root + "/outer");
    struct Case {
        std::string folder, path, link;
    } cases[] = {
        {root + "/p", root + "/p/link/deeper/x.tif", root + "/p/link"},
        {root + "/p/", root + "/p/./link/x.tif", root + "/p/link"},
        {root + "/p", root + "/p/real/deeper/x.tif", ""},
        {root + "/p", root + "/p/missing/link/x.tif", ""},
        {root + "/p", root + "/elsewhere/x.tif", ""},
        {root + "/outer", root + "/outer/real/x.tif", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tarnel::linkBelow(c.folder, c.path), c.link) << c.path;
}

}  // namespace
