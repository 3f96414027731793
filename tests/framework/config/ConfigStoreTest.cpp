/*
 * Pins down how a store looks up, types and replaces values. Assignments go into a text table; the
 * first typed lookup turns that text, or else the default, into a copy that later lookups return
 * by reference. Replacing existing text refreshes the copies already made, while erasing a name
 * leaves them alone. Integer, real and string copies belong to one store, but further types
 * fetched with GetVar are shared by name across stores, so those tests need names used nowhere
 * else.
 */
#include "framework/config/Config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using Tarnel::Config;

TEST(ConfigStore, FirstLookupFixesTheValueWhateverLaterDefaults)
{
    Config store;
    EXPECT_EQ(store.GetInt("A", 5), 5);
    EXPECT_EQ(store.GetInt("A", 7), 5);
    // A stored default is only a typed copy; Exist looks for text or a pointer.
    EXPECT_FALSE(store.Exist("A"));
    EXPECT_EQ(store.GetDouble("R", 1.5), 1.5);
    EXPECT_EQ(store.GetDouble("R", 2.5), 1.5);

    int& counter = store.GetInt("Counter", 0);
    ++counter;
    EXPECT_EQ(store.GetInt("Counter", 0), 1);
    // The same address must come back, since callers keep the reference and change the value
    // through it.
    EXPECT_EQ(&store.GetInt("Counter", 3), &counter);
}

TEST(ConfigStore, FirstLookupReadsTheText)
{
    // Expected readings by type. Leading digits count, so "12abc" gives 12; text without a number
    // gives 0 rather than the default; empty text gives the default. "2east" differs by type: 2 as
    // an integer, 0 as a real.
    struct Case {
        const char* line;
        int integer;
        double real;
    } const cases[] = {
        {"A = 12abc", 12, 12.0},
        {"A = abc", 0, 0.0},
        {"A =", -1, -1.5},
        {"A = 7.5", 7, 7.5},
        {"A = 2east", 2, 0.0},
    };
    for (const auto& c : cases) {
        Config store;
        ASSERT_TRUE(store.SetVar(c.line));
        EXPECT_EQ(store.GetInt("A", -1), c.integer) << c.line;
        EXPECT_EQ(store.GetDouble("A", -1.5), c.real) << c.line;
        // Strings take the text as it is, so even an empty text wins over "def".
        EXPECT_EQ(store.GetString("A", "def"), store.textTable["A"]) << c.line;
    }
}

TEST(ConfigStore, OnlyReplacedTextRetypesCopies)
{
    Config store;
    EXPECT_EQ(store.GetInt("B", 1), 1);
    EXPECT_TRUE(store.SetVar("B = 2"));
    EXPECT_EQ(store.GetInt("B", 0), 1) << "first-time text leaves the copy";
    EXPECT_TRUE(store.SetVar("B = 3"));
    EXPECT_EQ(store.GetInt("B", 0), 3);

    // One text feeds three copies, and replacing it updates each as far as the new text allows:
    // 7.5 makes the integer 7 and the real 7.5.
    store.SetVar("X = 5");
    EXPECT_EQ(store.GetInt("X", 0), 5);
    EXPECT_EQ(store.GetDouble("X", 0), 5.0);
    EXPECT_EQ(store.GetString("X", ""), "5");
    store.SetVar("X = 7.5");
    EXPECT_EQ(store.GetInt("X", 0), 7);
    EXPECT_EQ(store.GetDouble("X", 0), 7.5);
    // No number can be read from "abc", so the numeric copies keep their last values while the
    // string copy and the text follow.
    store.SetVar("X = abc");
    EXPECT_EQ(store.GetInt("X", 0), 7);
    EXPECT_EQ(store.GetDouble("X", 0), 7.5);
    EXPECT_EQ(store.GetString("X", ""), "abc");
    EXPECT_EQ(store.textTable["X"], "abc");
    store.SetVar("X = inf");
    EXPECT_EQ(store.GetDouble("X", 0), HUGE_VAL);
    EXPECT_FALSE(store.stringTable.Exist("Y"));
    store.SetVar("Y = 1");
    store.SetVar("Y = 2");
    EXPECT_FALSE(store.intTable.Exist("Y")) << "assignments create no typed copy";
}

TEST(ConfigStore, InsertReportsFirstTextAndHonoursOverwrite)
{
    Config store;
    EXPECT_TRUE(store.Insert("k", "1"));
    EXPECT_FALSE(store.Insert("k", "2", false));
    EXPECT_EQ(store.textTable["k"], "1");
    // The result tells whether the name had no text before, not whether the value was stored: "3"
    // is stored here and the call still returns false.
    EXPECT_FALSE(store.Insert("k", "3"));
    EXPECT_EQ(store.textTable["k"], "3");
}

TEST(ConfigStore, SetVarSplitsTrimsAndRejects)
{
    // The line splits at its first '=', and blanks are trimmed at the ends of both parts but kept
    // inside them. A '?' makes the assignment conditional only directly before the '=', so "F ? =
    // 1" stores the name "F ?". A name that is empty after trimming is rejected.
    struct Case {
        const char* line;
        bool result;
        const char* name;  // nullptr: nothing stored
        const char* text;
    } const cases[] = {
        {"D = a = b", true, "D", "a = b"},
        {"  spaced name \t=\t value with  blanks \r", true, "spaced name", "value with  blanks"},
        {"E=   ", true, "E", ""},
        {"F ? = 1", true, "F ?", "1"},
        {"no assignment", false, nullptr, nullptr},
        {"= 5", false, nullptr, nullptr},
        {"  \t= 5", false, nullptr, nullptr},
        {"?= 5", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Config store;
        EXPECT_EQ(store.SetVar(c.line), c.result) << c.line;
        if (c.name) {
            ASSERT_EQ(store.textTable.size(), 1u) << c.line;
            EXPECT_EQ(store.textTable.begin()->first, c.name) << c.line;
            EXPECT_EQ(store.textTable.begin()->second, c.text) << c.line;
        } else {
            EXPECT_TRUE(store.textTable.empty()) << c.line;
        }
    }
}

TEST(ConfigStore, ConditionalAssignmentSetsOnlyNamesWithoutText)
{
    Config store;
    store.SetVar("C = 0");
    // True means that the line was a valid assignment, even though the existing "0" is kept.
    EXPECT_TRUE(store.SetVar("C ?= 1"));
    EXPECT_EQ(store.textTable["C"], "0");
    EXPECT_TRUE(store.SetVar("N?=1"));
    EXPECT_EQ(store.textTable["N"], "1");
}

TEST(ConfigStore, ExistAndEraseConcernTextAndPointersOnly)
{
    Config store;
    int target = 0;
    store.GetPointer("P", &target);
    EXPECT_TRUE(store.Exist("P"));
    EXPECT_EQ(store.GetPointer("P", nullptr), &target);

    store.SetVar("T = 4");
    EXPECT_EQ(store.GetInt("T", 0), 4);
    EXPECT_TRUE(store.Erase("T"));
    EXPECT_TRUE(store.Erase("P"));
    // Erasing an unknown name also counts as success.
    EXPECT_TRUE(store.Erase("never there"));
    EXPECT_FALSE(store.Exist("T"));
    EXPECT_FALSE(store.Exist("P"));
    EXPECT_EQ(store.GetInt("T", 9), 4) << "typed copies survive Erase";
    // Unlike typed copies, the pointer is really gone, so the lookup returns its default.
    EXPECT_EQ(store.GetPointer("P", nullptr), nullptr);
}

TEST(ConfigStore, TextIsTheNamesOwnTextOnly)
{
    ::setenv("FromEnv", "env", 1);
    Config store;
    store.SetVar("T = 12abc");
    store.SetVar("Empty =");
    store.GetInt("TypedOnly", 5);
    // The value from the environment lands in a string copy and creates no text, which is why Text
    // finds nothing for it below.
    store.GetString("FromEnv", "");
    int target = 0;
    store.GetPointer("P", &target);
    EXPECT_EQ(store.Text("T"), "12abc");
    // Empty text still counts as text and is distinct from nullopt.
    EXPECT_EQ(store.Text("Empty"), "");
    EXPECT_EQ(store.Text("TypedOnly"), std::nullopt);
    EXPECT_EQ(store.Text("FromEnv"), std::nullopt);
    EXPECT_EQ(store.Text("P"), std::nullopt);
}

TEST(ConfigStore, StringFallsBackToTheEnvironmentOnlyWithoutText)
{
    ::setenv("Env.Name", "from-env", 1);
    ::setenv("Env.Empty", "", 1);
    Config store;
    EXPECT_EQ(store.GetString("Env.Name", "def"), "from-env");
    // A variable that is set but empty counts as found, so the default is not used.
    EXPECT_EQ(store.GetString("Env.Empty", "def"), "");
    EXPECT_EQ(store.GetString("Env.Unset", "def"), "def");
    EXPECT_EQ(store.GetInt("Env.Name", 3), 3) << "integers never read the environment";

    // A new store is needed because the first one already holds a string copy for this name.
    Config withText;
    withText.SetVar("Env.Name = text");
    EXPECT_EQ(withText.GetString("Env.Name", "def"), "text");
}

TEST(ConfigStore, FurtherTypesBelongToTheNameAcrossStores)
{
    Config first, second;
    first.SetVar("Cam.Paraments = [640 480 500 500 320 240]\n[9]");
    second.SetVar("Cam.Paraments = [1 2]");
    const VecParament<double> fromFirst = first.GetVar("Cam.Paraments", VecParament<double>());
    // Reading ends at the first closing bracket, so "[9]" on the next line is ignored.
    EXPECT_EQ(fromFirst.ToString(), "[640 480 500 500 320 240]");
    // The first lookup fixed the value for every store, so the second store's own "[1 2]" is never
    // read.
    EXPECT_EQ(second.GetVar("Cam.Paraments", VecParament<double>()).ToString(), fromFirst.ToString());

    using Colour = Point3_<unsigned char>;
    EXPECT_EQ(first.GetVar("Colour.None", Colour(1, 2, 3)), Colour(1, 2, 3));
    second.SetVar("Colour.None = 9 9 9");
    EXPECT_EQ(second.GetVar("Colour.None", Colour()), Colour(1, 2, 3)) << "a stored default hides later text";
}

TEST(ConfigStore, ColourTriplesFromText)
{
    using Colour = Point3_<unsigned char>;
    // Up to three numbers separated by white space are read, and reading stops at the first part
    // that is no number: "10 x 30" gives 10, 0, 0. Missing parts are 0, not the default 7, and
    // values are clamped to 0..255, so 300 becomes 255 and -1 becomes 0.
    struct Case {
        const char* text;
        Colour colour;
    } const cases[] = {
        {"255 255 0", {255, 255, 0}}, {"10 20", {10, 20, 0}},  {"10 x 30", {10, 0, 0}},
        {"\t1\n2 3 4", {1, 2, 3}},    {"300 -1 7", {255, 0, 7}}, {"", {0, 0, 0}},
    };
    int i = 0;
    for (const auto& c : cases) {
        Config store;
        // Each case needs its own name, because a value of this type outlives the store and would
        // answer the next case too.
        const std::string name = "Colour" + std::to_string(i++);
        store.Insert(name, c.text);
        EXPECT_EQ(store.GetVar(name, Colour(7, 7, 7)), c.colour) << c.text;
    }
}

TEST(ConfigStore, InstanceIsOneStore)
{
    Config::Instance().SetVar("shared = 1");
    EXPECT_EQ(&Config::Instance(), &Config::Instance());
    EXPECT_TRUE(Config::Instance().Exist("shared"));
}

}  // namespace
