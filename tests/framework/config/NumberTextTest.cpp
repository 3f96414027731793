/*
 * Pins how configuration text turns into numbers and back. The first-reading functions return a
 * result for whatever they are given, while the retyping functions write through a reference and
 * report by their return value whether the text was taken, so a failed retype must leave the old
 * number standing. Both kinds run over tables of texts, and the text is printed on failure to name
 * the case. Writing is checked with a fixed number of decimals.
 */
#include "framework/config/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Tarnel::readIntText;
using Tarnel::readRealText;
using Tarnel::retypeIntText;
using Tarnel::retypeRealText;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr double kRealMax = std::numeric_limits<double>::max();

// The fallback 42 comes back only for empty or all-blank text. Text that is present but does not
// start with a number gives 0, and a number too large for an int stops at the nearest limit.
TEST(NumberText, FirstReadingOfIntegers)
{
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {"", 42},           {" \t\r\n\v\f", 42}, {"12", 12},   {"12abc", 12},
        {"  -7 x", -7},     {"+5", 5},           {"3.7", 3},   {"0x10", 0},
        {"abc", 0},         {"-", 0},            {"- 5", 0},   {"99999999999", kIntMax},
        {"-99999999999", kIntMin},               {"2147483647", kIntMax},
        {"-2147483648", kIntMin},                {"123456789012345678901234567890", kIntMax},
        {"9999999999999999999", kIntMax},        {"-9999999999999999999", kIntMin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readIntText(c.text, 42), c.expected) << '"' << c.text << '"';
}

// A broken exponent spoils the whole reading, so "2east" gives 0 and not 2, though other trailing
// letters are ignored as in " -0.25xyz". Hexadecimal, infinity and NaN spellings count as 0 here.
TEST(NumberText, FirstReadingOfReals)
{
    struct Case {
        const char* text;
        double expected;
    } const cases[] = {
        {"", 4.5},        {"   ", 4.5},      {"2.5", 2.5},     {" -0.25xyz", -0.25},
        {"1e3", 1000.0},  {"1E-2", 0.01},    {"2east", 0.0},   {"2e+", 0.0},
        {".5", 0.5},      {"7.", 7.0},       {".", 0.0},       {"-", 0.0},
        {"0x10", 0.0},    {"inf", 0.0},      {"nan", 0.0},     {"abc", 0.0},
        {"1e400", kRealMax},                 {"-1e400", -kRealMax},
        {"1e-400", 0.0},  {"+3", 3.0},
        {"1e9999999999999999999", kRealMax},  {"1e-9999999999999999999", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRealText(c.text, 4.5), c.expected) << '"' << c.text << '"';
}

// Unlike the first reading, an out-of-range number is refused here and not clamped: "99999999999"
// leaves 99. "0x10" is taken as its leading 0.
TEST(NumberText, RetypingIntegersKeepsValueForNonNumbers)
{
    struct Case {
        const char* text;
        bool taken;
        int expected;
    } const cases[] = {
        {"12", true, 12},     {" -3abc", true, -3},        {"7.5", true, 7},
        {"abc", false, 99},   {"", false, 99},             {"99999999999", false, 99},
        {"-2147483648", true, kIntMin},                    {"0x10", true, 0},
    };
    for (const auto& c : cases) {
        int value = 99;
        EXPECT_EQ(retypeIntText(c.text, value), c.taken) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// "-0x1p4" is -(1 * 2^4) = -16. A decimal too small for a normal double, such as "1e-310", is
// refused, yet the hexadecimal 0x1p-1074 is taken.
TEST(NumberText, RetypingRealsTakesHexInfinityAndNan)
{
    struct Case {
        const char* text;
        bool taken;
        double expected;
    } const cases[] = {
        {"7.5", true, 7.5},     {" -2e2x", true, -200.0},   {"0x10", true, 16.0},
        {"-0x1p4", true, -16.0}, {"0x", true, 0.0},          {"inf", true, HUGE_VAL},
        {"-Infinity", true, -HUGE_VAL},                     {"abc", false, 1.25},
        {"", false, 1.25},      {"1e400", false, 1.25},     {"1e-400", false, 1.25},
        {"+-5", false, 1.25},   {"1e-310", false, 1.25},    {"0x1p-1074", true, 0x1p-1074},
    };
    for (const auto& c : cases) {
        double value = 1.25;
        EXPECT_EQ(retypeRealText(c.text, value), c.taken) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    // NaN equals nothing, itself included, so it cannot sit in the table above.
    double value = 0;
    EXPECT_TRUE(retypeRealText("NaN", value));
    EXPECT_TRUE(std::isnan(value));
}

TEST(NumberText, WritesIntegersAndReals)
{
    EXPECT_EQ(Tarnel::IntToText(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(Tarnel::IntToText(0), "0");
    EXPECT_EQ(Tarnel::RealToText(0.92, 12), "0.920000000000");
    EXPECT_EQ(Tarnel::RealToText(10, 12), "10.000000000000");
    EXPECT_EQ(Tarnel::RealToText(-1.5, 12), "-1.500000000000");
    EXPECT_EQ(Tarnel::RealToText(1e20, 2), "100000000000000000000.00");
    // The largest double has 309 digits before the point; the point and one decimal make 311.
    EXPECT_EQ(Tarnel::RealToText(kRealMax, 1).size(), 311u);
}

}  // namespace
