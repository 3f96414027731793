/*
 * Checks that numbers are read and written with a decimal point even while the process runs under
 * a locale that uses a comma. It covers the conversion helpers, lists, script parsing, Update and
 * the report.
 */
#include "framework/config/Config.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>

// glibc keeps the search path of a locale built from LOCPATH for the life
// of the process; leak checking would report it as ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

using Tarnel::Config;

TEST(ConfigLocale, NumbersIgnoreADecimalCommaLocale)
{
    if (!orvane::test::useDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale could be made with localedef";

    EXPECT_EQ(Tarnel::RealToText(0.92, 12), "0.920000000000");
    EXPECT_EQ(Tarnel::readRealText("2.5", 0), 2.5);
    double retyped = 0;
    // Hexadecimal notation: 0x1.8 is 1.5, and p1 doubles it to 3.
    EXPECT_TRUE(Tarnel::retypeRealText("0x1.8p1", retyped));
    EXPECT_EQ(retyped, 3.0);
    const VecParament<double> list("[640.5, 0.25, 1e-05]");
    EXPECT_EQ(list.ToString(), "[640.5 0.25 1e-05]");
    EXPECT_EQ(VecParament<double>(list.ToString()), list);
    EXPECT_EQ(Config().GetVar("Colour.Locale", Point3_<unsigned char>(1, 2, 3)), Point3_<unsigned char>(1, 2, 3));

    Config store;
    std::istringstream script("r = 1.5\ns = 2,5\n");
    store.ParseStream(script);
    EXPECT_EQ(store.GetDouble("r", 0), 1.5);
    EXPECT_EQ(store.GetDouble("s", 0), 2.0) << "a comma is no decimal point in configuration text";
    store.GetDouble("r", 0) = 0.125;
    store.Update();
    EXPECT_EQ(store.textTable["r"], "0.125000000000");
    // The two spaces show that the number ends there, which matches the report's short form of the
    // real copy and not the text with twelve decimals.
    EXPECT_NE(store.Report().find("0.125  "), std::string::npos);
}

}  // namespace
