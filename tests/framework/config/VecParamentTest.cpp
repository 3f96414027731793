/*
 * Checks a list that reads itself from text, writes itself as text and can stand in for a plain
 * vector. Reading is lenient about brackets and separators, and writing rounds, so the round trip
 * is compared with a tolerance.
 */
#include "framework/config/VecParament.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A word that is no number still takes a place as 0, as in "[a 2]", while "1;2" yields just the 1.
TEST(VecParament, ReadsEveryTextForm)
{
    struct Case {
        const char* text;
        std::vector<double> values;
    } const cases[] = {
        {"[1 2 3]", {1, 2, 3}},   {"1 2 3", {1, 2, 3}},   {"1,2,3", {1, 2, 3}},
        {"[1, 2, 3]", {1, 2, 3}}, {"[]", {}},             {"1  2", {1, 2}},
        {"1, ,2", {1, 2}},        {"1,  ,2", {1, 2}},     {"[a 2]", {0, 2}},
        {"1;2", {1}},             {"p[4 5] q", {4, 5}},   {"]1 2[", {0, 2}},
        {"[-1.5e2 .25]", {-150, 0.25}},
    };
    for (const auto& c : cases) {
        VecParament<double> list;
        // A leftover value shows that reading replaces the contents and does not append.
        list.push_back(99);
        EXPECT_TRUE(list.FromString(c.text)) << c.text;
        EXPECT_EQ(static_cast<const std::vector<double>&>(list), c.values) << c.text;
    }
    // Empty text returns false but still clears the list; "[]" gives an empty list and true.
    VecParament<double> list{1.0};
    EXPECT_FALSE(list.FromString(""));
    EXPECT_TRUE(list.empty());
}

TEST(VecParament, WritesSixSignificantDigitsAndReadsBack)
{
    struct Case {
        std::vector<double> values;
        const char* text;
    } const cases[] = {
        {{640, 480, 500.25}, "[640 480 500.25]"},
        {{7}, "[7]"},
        {{}, "[]"},
        {{3.14159265, 0.0001, 0.00001, 1234567, -2.5}, "[3.14159 0.0001 1e-05 1.23457e+06 -2.5]"},
    };
    for (const auto& c : cases) {
        const VecParament<double> list(c.values);
        EXPECT_EQ(list.ToString(), c.text);
        const VecParament<double> back(list.ToString());
        ASSERT_EQ(back.size(), c.values.size());
        // 1234567 is written as 1.23457e+06 and comes back 3 too high; the tolerance there is
        // about 12.
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_NEAR(back[i], c.values[i], std::abs(c.values[i]) * 1e-5) << c.text;
    }
}

TEST(VecParament, PassesAsAPlainVector)
{
    auto sum = [](const std::vector<double>& v) { return v.empty() ? 0.0 : v.front() + v.back(); };
    EXPECT_EQ(sum(VecParament<double>("[2 3 4]")), 6.0);
}

}  // namespace
