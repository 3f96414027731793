#include "framework/loading/FolderList.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderList, SplitsAtColonElseSemicolon)
{
    using List = std::vector<std::string>;
    const struct {
        std::string list;
        List folders;
    } cases[] = {
        {"", {}},
        {"/a", {"/a"}},
        {"/a:/b", {"/a", "/b"}},
        {"/a;/b", {"/a", "/b"}},
        {"/a;x:/b", {"/a;x", "/b"}},     // a colon anywhere makes ';' plain text
        {"/a::/b", {"/a", "", "/b"}},    // an empty piece between separators counts
        {"/a;;/b", {"/a", "", "/b"}},
        {":/a", {"", "/a"}},
        {"/a:", {"/a"}},                 // but not an empty last piece
        {"/a/:/b/", {"/a/", "/b/"}},
        {":", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tarnel::splitFolderList(c.list), c.folders) << "list '" << c.list << "'";
}

}  // namespace
