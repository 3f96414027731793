/*
 * Both functions cut a path at the last slash, or at the last backslash where no slash occurs, and
 * the separator belongs to neither part.
 */
#include "framework/util/Paths.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* file;
};

TEST(Paths, SplitsAtLastSlashElseBackslash)
{
    // In a\b/c\d the slash wins, so c\d stays whole.
    const PathCase cases[] = {
        {"/opt/app/bin/app", "/opt/app/bin", "app"},
        {"app", "", "app"},
        {"/app", "", "app"},
        {"dir/", "dir", ""},
        {"C:\\data\\img.jpg", "C:\\data", "img.jpg"},
        {"a\\b/c\\d", "a\\b", "c\\d"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tarnel::getFolderPath(c.path), c.folder) << c.path;
        EXPECT_EQ(Tarnel::getFileName(c.path), c.file) << c.path;
    }
}

}  // namespace
