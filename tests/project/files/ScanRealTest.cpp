// "%lf" reading, whatever the process locale.

#include "project/files/ScanReal.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <locale>
#include <string>
#include <vector>

namespace {

// Uses the C library's own reading as the reference. Where sscanf converts nothing, the expected
// value becomes -1.0, the same fallback that is handed to scanReal, so texts without a number
// check the fallback too. NaN is unequal to itself and needs its own branch.
void expectLikeScanf(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        double expected = 0.0;
        if (std::sscanf(text.c_str(), "%lf", &expected) != 1)
            expected = -1.0;
        const double value = scanReal(text.c_str(), -1.0);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(value, expected);
    }
}

const std::vector<std::string> texts = {
    "12.5", "  -0.25", "+3", "1e3x", "108.90000000000001", "0x1.8p1", "inf", "-Infinity", "nan",
    "1e999", "4.9e-330", "", "abc", ".", "-", "7,5", "\t\n42",
};

}  // namespace

TEST(ScanReal, ReadsLikeTheCLibraryInTheCLocale)
{
    expectLikeScanf(texts);
    EXPECT_EQ(scanReal(nullptr, 3.0), 3.0);
}

TEST(ScanReal, IgnoresADecimalCommaLocale)
{
    // The cases after this one read numbers in the C locale again.
    struct BackToTheCLocale {
        // A destructor does the reset because GTEST_SKIP returns from the middle of the test.
        ~BackToTheCLocale() { std::locale::global(std::locale::classic()); }
    } backToTheCLocale;
    if (!orvane::test::useDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    EXPECT_EQ(scanReal("12.5"), 12.5);
    // The comma ends the number even in this locale, so 7.0 is read and not 7.5.
    EXPECT_EQ(scanReal("7,5"), 7.0);
    EXPECT_EQ(scanReal("108.90000000000001"), 108.90000000000001);
}
