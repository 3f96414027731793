/*
 * Checks how XMP texts turn into camera angles and accuracies, how the camera name is put
 * together, and how numbers are read and written as text. The attitude and name tests fill a store
 * by hand and call applyMakerAttitude or composeCameraName on it, without any image. The number
 * checks run the parser and then a whole file through ExifReader, once in the C locale and once in
 * one with a decimal comma, and expect the same texts from both.
 */
#include "framework/config/Config.h"
#include "project/exif/CameraName.h"
#include "project/exif/ExifReader.h"
#include "project/exif/MakerAttitude.h"
#include "project/exif/XmpNumber.h"
#include "tests/project/exif/ExifBuilder.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <optional>

using namespace orvane::test;

namespace {

TEST(MakerAttitude, RulesByMake)
{
    // Marks a key that must stay out of the store. An attribute that is missing or not a number
    // gives no key, so 0 could not serve as the mark: it is a real result for an empty altitude.
    const double nothing = NAN;
    // The rules depend on the make, compared exactly, so other case or a trailing blank turns them
    // off. In the first three rows a roll near a half turn gets 180 added, 178 to 358 and -175 to
    // 5, while 170 stays; empty pitch and yaw become -90 and 90. In the fourth row pitch loses 90
    // and yaw gains 90, so 10 gives 100; the fifth shifts the pitch alone.
    struct Case {
        const char* make;
        std::map<std::string, std::string> attributes;
        std::map<std::string, double> expected;  // NaN: the key must not exist
    } cases[] = {
        {"DJI",
         {{"drone-dji:GimbalPitchDegree", "-45.5"}, {"drone-dji:GimbalYawDegree", "12"},
          {"drone-dji:GimbalRollDegree", "178"}, {"drone-dji:RelativeAltitude", "+99.9"}},
         {{"CameraPitch", -45.5}, {"CameraYaw", 12}, {"CameraRoll", 358}, {"RelativeAltitude", 99.9}}},
        {"DJI",
         {{"drone-dji:GimbalPitchDegree", ""}, {"drone-dji:GimbalYawDegree", ""}, {"drone-dji:GimbalRollDegree", "-175"}},
         {{"CameraPitch", -90}, {"CameraYaw", 90}, {"CameraRoll", 5}, {"RelativeAltitude", nothing}}},
        {"DJI", {{"drone-dji:GimbalRollDegree", "170"}, {"drone-dji:RelativeAltitude", ""}},
         {{"CameraRoll", 170}, {"RelativeAltitude", 0}, {"CameraPitch", nothing}}},
        {"Parrot",
         {{"Camera:Pitch", "0"}, {"Camera:Yaw", "10"}, {"Camera:Roll", "-2.5"}, {"Camera:GPSXYAccuracy", "3/2"},
          {"Camera:GPSZAccuracy", "6"}},
         {{"CameraPitch", -90}, {"CameraYaw", 100}, {"CameraRoll", -2.5}, {"LongitudeSigma", 1.5},
          {"LatitudeSigma", 1.5}, {"AltitudeSigma", 6}}},
        {"Xaircraft", {{"Camera:Pitch", "0"}, {"Camera:Yaw", "10"}},
         {{"CameraPitch", -90}, {"CameraYaw", 10}, {"CameraRoll", nothing}}},
        {"Parrot", {{"Camera:Pitch", "level"}, {"Camera:Yaw", "x/2"}, {"Camera:GPSZAccuracy", "1e1"}},
         {{"CameraPitch", nothing}, {"CameraYaw", nothing}, {"AltitudeSigma", 10}}},
        {"dji", {{"drone-dji:GimbalPitchDegree", "-45"}}, {{"CameraPitch", nothing}}},
        {"Parrot ", {{"Camera:Pitch", "0"}}, {{"CameraPitch", nothing}}},
        {"Other", {{"Camera:Pitch", "0"}, {"drone-dji:GimbalPitchDegree", "-45"}}, {{"CameraPitch", nothing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("make '") + c.make + "'");
        Tarnel::Config store;
        store.stringTable.Get("Make") = c.make;
        for (const auto& [name, text] : c.attributes)
            store.Insert(name, text, true);
        applyMakerAttitude(store);
        for (const auto& [key, value] : c.expected) {
            SCOPED_TRACE(key);
            // NaN is unequal to itself, so the mark has to be found with isnan.
            if (std::isnan(value)) {
                EXPECT_FALSE(store.doubleTable.Exist(key));
            } else {
                ASSERT_TRUE(store.doubleTable.Exist(key));
                EXPECT_DOUBLE_EQ(store.doubleTable.Get(key), value);
            }
        }
    }
}

TEST(CameraName, FromModelFocalLengthAndSize)
{
    struct Case {
        std::optional<std::string> model;
        std::optional<double> focal;
        int width;
        int height;
        const char* expected;
    } cases[] = {
        {"CAM 1", 4.5, 4000, 3000, "CAM_1_4.5_4000x3000"},
        {"My Cam", 8.0, 640, 480, "My_Cam_8_640x480"},
        {"Lens", 3.14159265, 1, 2, "Lens_3.14159_1x2"},
        {std::nullopt, std::nullopt, 0, 0, "Model_0_0x0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Tarnel::Config store;
        // Entries are made only for values the case has. The last case thus runs on an empty store
        // and shows the defaults.
        if (c.model)
            store.stringTable.Get("Model") = *c.model;
        if (c.focal)
            store.doubleTable.Get("FocalLength") = *c.focal;
        if (c.width)
            store.intTable.Get("ImageWidth") = c.width;
        if (c.height)
            store.intTable.Get("ImageHeight") = c.height;
        // Blanks in the model become underscores, and the focal length is written with up to six
        // significant digits and no trailing zeros: 8.0 gives "8", 3.14159265 gives "3.14159".
        composeCameraName(store);
        EXPECT_EQ(store.stringTable.Get("CameraName"), c.expected);
    }
}

// Number texts written by the reader and read from XMP, checked in any locale.
void expectNumberTexts()
{
    // The number at the start counts and text behind it is ignored, so "7.25deg" is 7.25 and
    // "12,5" is 12 even where the comma is the decimal sign. A fraction needs a number on both
    // sides of the slash. The word "inf" is refused, although 1/0 gives infinity.
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12.5", 12.5}, {"  -0.75", -0.75}, {"+3", 3}, {"1.5e2", 150}, {"7.25deg", 7.25}, {".5", 0.5},
        {"3/2", 1.5}, {" -9 / 4", -2.25}, {"1/0", INFINITY}, {"", std::nullopt}, {"abc", std::nullopt},
        {"1/abc", std::nullopt}, {"inf", std::nullopt}, {"12,5", 12}, {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = parseXmpNumber(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
    // Kept out of the table because EXPECT_DOUBLE_EQ fails for NaN.
    EXPECT_TRUE(std::isnan(*parseXmpNumber("0/0")));

    // Now the writing side: 455/10 and 45/10 have to come out as "45.5" and "4.5", with a point in
    // either locale.
    TiffBuilder block;
    block.ascii(Ifd::Zero, 0x0110, std::string("Cam\0", 4))
        .rationals(Ifd::Exif, 0x920A, {{45, 10}})
        .rationals(Ifd::Gps, 7, {{12, 1}, {30, 1}, {455, 10}});
    const std::string path = tempDir() + "/numbers.jpg";
    writeFile(path, jpeg({app1(block.payload())}));
    Tarnel::Config store;
    ExifReader reader;
    ASSERT_EQ(reader.readExifFile(path, store), ExifReader::Success);
    EXPECT_EQ(store.stringTable.Get("GPSTimeStamp"), "12 30 45.5");
    EXPECT_EQ(store.stringTable.Get("CameraName"), "Cam_4.5_0x0");
}

TEST(XmpNumber, CLocale)
{
    expectNumberTexts();
}

TEST(XmpNumber, DecimalCommaLocale)
{
    // Has to run before the checks, since it switches the locale they depend on. Without such a
    // locale the test is skipped, not failed.
    if (!useDecimalCommaLocale())
        GTEST_SKIP() << "no decimal-comma locale could be made with localedef";
    expectNumberTexts();
}

}  // namespace
