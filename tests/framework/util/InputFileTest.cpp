/*
 * Checks that both readers refuse a pipe, a folder, a device and a missing file without blocking,
 * and that a regular file is read in full, whether by its own path or through a link.
 */
#include "framework/util/InputFile.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using orvane::test::tempDir;

TEST(InputFile, OpensRegularFilesOnlyAndNeverWaits)
{
    const std::string file = tempDir() + "/lines.txt";
    orvane::test::writeFile(file, "one\ntwo");
    const orvane::test::NamedPipe pipe(tempDir() + "/pipe");
    ASSERT_EQ(::symlink(file.c_str(), (tempDir() + "/link").c_str()), 0);

    EXPECT_TRUE(orvane::test::returnsWithin(
        [&] {
            // Opening a pipe for reading normally waits for a writer, and /dev/zero never reaches
            // an end, so these paths would hang a careless reader rather than fail it.
            for (const std::string& refused : {pipe.path(), tempDir(), std::string("/dev/zero"),
                                               tempDir() + "/missing"}) {
                EXPECT_FALSE(Tarnel::InputFile(refused).isOpen()) << refused;
                EXPECT_FALSE(Tarnel::InputFileStream(refused).isOpen()) << refused;
            }
        },
        pipe));

    Tarnel::InputFile whole(tempDir() + "/link");
    ASSERT_TRUE(whole.isOpen()) << "links are followed";
    EXPECT_EQ(whole.size(), 7u);
    std::string bytes;
    ASSERT_TRUE(whole.readAll(bytes));
    EXPECT_EQ(bytes, "one\ntwo");

    Tarnel::InputFileStream stream(file);
    ASSERT_TRUE(stream.isOpen());
    std::string first, second, third;
    EXPECT_TRUE(std::getline(stream, first) && std::getline(stream, second));
    // The last line has no newline, yet getline still gives "two"; only the third call fails.
    EXPECT_FALSE(std::getline(stream, third));
    EXPECT_EQ(first + "|" + second, "one|two");
}

}  // namespace
