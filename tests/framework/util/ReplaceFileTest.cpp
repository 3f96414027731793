#include "framework/util/ReplaceFile.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using orvane::test::readFile;
using orvane::test::tempDir;
using orvane::test::writeFile;

// The user a stranger's files belong to.
constexpr uid_t kStranger = 65534;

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

}  // namespace
