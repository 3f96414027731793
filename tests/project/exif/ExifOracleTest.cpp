// Cross-check of every value the reader stores against exiftool and exiv2
// reading the same files, which the tools also write.

#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"
#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

using namespace orvane::test;

namespace {

// One image to generate and what the reader must make of it. Both tests go through the same list,
// each checking different fields.
struct Fixture {
    const char* name;
    // Pasted into a shell command as it stands, so a value with a space needs its own quotes.
    std::string exiftoolArgs;
    std::string xmpAttributes;  // empty: no XMP packet
    // Expected from both readExifBuffer and readExifFile.
    int result;
    // Values readExifFile must store, compared within 1e-9. Keys not listed here are not checked
    // by the derived-key test.
    std::map<std::string, double> derivedReals;
    // Model with spaces turned into underscores, then focal length and pixel size: "CAM 1", 4.5,
    // 4000 and 3000 give CAM_1_4.5_4000x3000.
    std::string cameraName;
};

// Starts with a space because it is appended directly to other arguments. The first two fixtures
// share it, so the same tags are read in both byte orders.
const std::string fullTags =
    " -ImageDescription='Survey flight' -Orientation=6 -XResolution=300 -YResolution=300 -ResolutionUnit=2"
    " -Software='Flight 1.2' -ModifyDate='2017:06:01 12:00:00' -Copyright='Orvane tests'"
    " -ExposureTime=0.004 -FNumber=2.8 -ISO=200 -DateTimeOriginal='2017:06:01 12:00:00'"
    " -CreateDate='2017:06:01 12:00:01' -ShutterSpeedValue=7.97 -ApertureValue=2.97 -BrightnessValue=5.25"
    " -ExposureCompensation=-0.33 -SubjectDistance=12.5 -MeteringMode=5 -Flash=16 -SubSecTimeOriginal=123"
    " -FocalPlaneXResolution=1234.5 -FocalPlaneYResolution=1234.5 -FocalPlaneResolutionUnit=3"
    " -FocalLengthIn35mmFormat=24 -LensInfo='4.5 4.5 2.8 11' -LensMake='Lens Co' -LensModel='Wide 4.5'"
    " -GPSTimeStamp=12:30:45.5 -GPSDOP=1.25 -GPSMapDatum=WGS-84 -GPSDateStamp=2017:06:01 -GPSDifferential=1";

std::vector<Fixture> fixtures()
{
    // The expected values show the conversions. References S and W and altitude reference 1 make
    // the number negative, so 30.26 S is -30.26. A gimbal roll of 178 becomes 358, while
    // Camera:Pitch 0 and Camera:Yaw 10 become -90 and 100. One GPSXYAccuracy of 3/2 fills both
    // LongitudeSigma and LatitudeSigma with 1.5. The last fixture has XMP alone: the result is
    // NoExif, yet a camera name is still expected.
    return {
        {"little-endian, south-west, below sea level",
         "-ExifByteOrder=II -Make='Test Maker' -Model='CAM 1' -FocalLength=4.5 -ExifImageWidth=4000"
         " -ExifImageHeight=3000 -GPSLatitude=30.26 -GPSLatitudeRef=S -GPSLongitude=120.5 -GPSLongitudeRef=W"
         " -GPSAltitude=12.5 -GPSAltitudeRef=1" + fullTags,
         "", ExifReader::Success, {{"Latitude", -30.26}, {"Longitude", -120.5}, {"Altitude", -12.5}},
         "CAM_1_4.5_4000x3000"},
        {"big-endian, north-east",
         "-ExifByteOrder=MM -Make=Other -Model='Big Cam' -FocalLength=8 -ExifImageWidth=640 -ExifImageHeight=480"
         " -GPSLatitude=54.6872 -GPSLatitudeRef=N -GPSLongitude=25.2797 -GPSLongitudeRef=E -GPSAltitude=112"
         " -GPSAltitudeRef=0" + fullTags,
         "", ExifReader::Success, {{"Latitude", 54.6872}, {"Longitude", 25.2797}, {"Altitude", 112}},
         "Big_Cam_8_640x480"},
        {"DJI",
         "-ExifByteOrder=II -Make=DJI -Model=FC6310 -FocalLength=8.8 -ExifImageWidth=5472 -ExifImageHeight=3648"
         " -GPSLatitude=22.5 -GPSLatitudeRef=N -GPSLongitude=113.9 -GPSLongitudeRef=E -GPSAltitude=80"
         " -GPSAltitudeRef=0",
         "xmlns:drone-dji=\"http://www.dji.com/drone-dji/1.0/\" drone-dji:GimbalPitchDegree=\"-89.90\""
         " drone-dji:GimbalYawDegree=\"+45.20\" drone-dji:GimbalRollDegree=\"178.00\""
         " drone-dji:RelativeAltitude=\"+100.50\"",
         ExifReader::Success,
         {{"CameraPitch", -89.9}, {"CameraYaw", 45.2}, {"CameraRoll", 358}, {"RelativeAltitude", 100.5}},
         "FC6310_8.8_5472x3648"},
        {"Parrot",
         "-ExifByteOrder=MM -Make=Parrot -Model=Sequoia -FocalLength=3.98 -ExifImageWidth=1280"
         " -ExifImageHeight=960 -GPSLatitude=45.1 -GPSLatitudeRef=N -GPSLongitude=5.7 -GPSLongitudeRef=E -GPSAltitude=210.25"
         " -GPSAltitudeRef=0",
         "xmlns:Camera=\"http://pix4d.com/camera/1.0/\" Camera:Pitch=\"0\" Camera:Yaw=\"10\" Camera:Roll=\"1.5\""
         " Camera:GPSXYAccuracy=\"3/2\" Camera:GPSZAccuracy=\"6\"",
         ExifReader::Success,
         {{"CameraPitch", -90}, {"CameraYaw", 100}, {"CameraRoll", 1.5}, {"LongitudeSigma", 1.5},
          {"LatitudeSigma", 1.5}, {"AltitudeSigma", 6}},
         "Sequoia_3.98_1280x960"},
        {"XMP only", "", "xmlns:Camera=\"http://pix4d.com/camera/1.0/\" Camera:Pitch=\"12.5\"", ExifReader::NoExif,
         {}, "Model_0_0x0"},
    };
}

// Selects the table of the store in which a key must be found: intTable, doubleTable or
// stringTable.
enum class Kind { Int, Real, Text };

// Where each stored key comes from: an exiftool tag (-n -G1) or an element of
// an exiv2 rational (raw, so APEX values are compared as stored).
struct Source {
    const char* key;
    Kind kind;
    // Each row sets exactly one of the two tool names and leaves the other null; a non-null exiv2
    // name decides which tool is asked.
    const char* exiftool;
    const char* exiv2;
    // Index into the rationals of the exiv2 tag, unused for exiftool rows. The -1 of GPSTimeStamp
    // means that the value is made from three rationals together, and it lets the presence check
    // pass for any list that exists.
    int element;
};

// The table must be complete: a key that readExifBuffer stores in one of the three typed tables
// without a row here fails the test. LensSpecification feeds four rows, elements 0 to 3, and each
// coordinate feeds three.
const Source sources[] = {
    {"ImageDescription", Kind::Text, "IFD0:ImageDescription", nullptr, 0},
    {"Make", Kind::Text, "IFD0:Make", nullptr, 0},
    {"Model", Kind::Text, "IFD0:Model", nullptr, 0},
    {"Orientation", Kind::Int, "IFD0:Orientation", nullptr, 0},
    {"XResolution", Kind::Real, nullptr, "Exif.Image.XResolution", 0},
    {"YResolution", Kind::Real, nullptr, "Exif.Image.YResolution", 0},
    {"ResolutionUnit", Kind::Int, "IFD0:ResolutionUnit", nullptr, 0},
    {"Software", Kind::Text, "IFD0:Software", nullptr, 0},
    {"DateTime", Kind::Text, "IFD0:ModifyDate", nullptr, 0},
    {"Copyright", Kind::Text, "IFD0:Copyright", nullptr, 0},
    {"ExposureTime", Kind::Real, nullptr, "Exif.Photo.ExposureTime", 0},
    {"FNumber", Kind::Real, nullptr, "Exif.Photo.FNumber", 0},
    {"ISOSpeedRatings", Kind::Int, "ExifIFD:ISO", nullptr, 0},
    {"DateTimeOriginal", Kind::Text, "ExifIFD:DateTimeOriginal", nullptr, 0},
    {"DateTimeDigitized", Kind::Text, "ExifIFD:CreateDate", nullptr, 0},
    {"ShutterSpeedValue", Kind::Real, nullptr, "Exif.Photo.ShutterSpeedValue", 0},
    {"ApertureValue", Kind::Real, nullptr, "Exif.Photo.ApertureValue", 0},
    {"BrightnessValue", Kind::Real, nullptr, "Exif.Photo.BrightnessValue", 0},
    {"ExposureBiasValue", Kind::Real, nullptr, "Exif.Photo.ExposureBiasValue", 0},
    {"SubjectDistance", Kind::Real, nullptr, "Exif.Photo.SubjectDistance", 0},
    {"MeteringMode", Kind::Int, "ExifIFD:MeteringMode", nullptr, 0},
    {"Flash", Kind::Int, "ExifIFD:Flash", nullptr, 0},
    {"FocalLength", Kind::Real, nullptr, "Exif.Photo.FocalLength", 0},
    {"SubSecTimeOriginal", Kind::Text, "ExifIFD:SubSecTimeOriginal", nullptr, 0},
    {"ImageWidth", Kind::Int, "ExifIFD:ExifImageWidth", nullptr, 0},
    {"ImageHeight", Kind::Int, "ExifIFD:ExifImageHeight", nullptr, 0},
    {"FocalPlaneXResolution", Kind::Real, nullptr, "Exif.Photo.FocalPlaneXResolution", 0},
    {"FocalPlaneYResolution", Kind::Real, nullptr, "Exif.Photo.FocalPlaneYResolution", 0},
    {"FocalPlaneResolutionUnit", Kind::Int, "ExifIFD:FocalPlaneResolutionUnit", nullptr, 0},
    {"FocalLengthIn35mm", Kind::Real, "ExifIFD:FocalLengthIn35mmFormat", nullptr, 0},
    {"FocalLengthMin", Kind::Real, nullptr, "Exif.Photo.LensSpecification", 0},
    {"FocalLengthMax", Kind::Real, nullptr, "Exif.Photo.LensSpecification", 1},
    {"FStopMin", Kind::Real, nullptr, "Exif.Photo.LensSpecification", 2},
    {"FStopMax", Kind::Real, nullptr, "Exif.Photo.LensSpecification", 3},
    {"LensInfo.Make", Kind::Text, "ExifIFD:LensMake", nullptr, 0},
    {"LensInfo.Model", Kind::Text, "ExifIFD:LensModel", nullptr, 0},
    {"LatComponents.direction", Kind::Int, "GPS:GPSLatitudeRef", nullptr, 0},
    {"LatComponents.degrees", Kind::Real, nullptr, "Exif.GPSInfo.GPSLatitude", 0},
    {"LatComponents.minutes", Kind::Real, nullptr, "Exif.GPSInfo.GPSLatitude", 1},
    {"LatComponents.seconds", Kind::Real, nullptr, "Exif.GPSInfo.GPSLatitude", 2},
    {"LonComponents.direction", Kind::Int, "GPS:GPSLongitudeRef", nullptr, 0},
    {"LonComponents.degrees", Kind::Real, nullptr, "Exif.GPSInfo.GPSLongitude", 0},
    {"LonComponents.minutes", Kind::Real, nullptr, "Exif.GPSInfo.GPSLongitude", 1},
    {"LonComponents.seconds", Kind::Real, nullptr, "Exif.GPSInfo.GPSLongitude", 2},
    {"AltitudeRef", Kind::Int, "GPS:GPSAltitudeRef", nullptr, 0},
    {"Altitude", Kind::Real, "Composite:GPSAltitude", nullptr, 0},
    {"GPSTimeStamp", Kind::Text, nullptr, "Exif.GPSInfo.GPSTimeStamp", -1},
    {"GPSDOP", Kind::Real, nullptr, "Exif.GPSInfo.GPSDOP", 0},
    {"GPSMapDatum", Kind::Text, "GPS:GPSMapDatum", nullptr, 0},
    {"GPSDateStamp", Kind::Text, "GPS:GPSDateStamp", nullptr, 0},
    {"GPSDifferential", Kind::Int, "GPS:GPSDifferential", nullptr, 0},
    {"Latitude", Kind::Real, "Composite:GPSLatitude", nullptr, 0},
    {"Longitude", Kind::Real, "Composite:GPSLongitude", nullptr, 0},
};

std::string quoted(const std::string& path)
{
    // Keeps spaces in the path from splitting the argument; the path itself must not contain a
    // single quote.
    return "'" + path + "'";
}

// The rationals exiv2 reports for each key, as numerator/denominator pairs.
std::map<std::string, std::vector<std::pair<double, double>>> exiv2Rationals(const std::string& path)
{
    std::map<std::string, std::vector<std::pair<double, double>>> values;
    // The options print one line per EXIF tag with its key, type and value. Error text is dropped,
    // so a file without EXIF gives an empty map.
    std::istringstream lines(runCommand("exiv2 -PEkyv " + quoted(path) + " 2>/dev/null").output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, type, word;
        words >> key >> type;
        // Other types hold no fractions to split; those tags are compared through exiftool
        // instead. An empty line leaves the type empty and is skipped here too.
        if (type != "Rational" && type != "SRational")
            continue;
        while (words >> word) {
            const size_t slash = word.find('/');
            // Numerator and denominator stay apart, so the test does the division itself and no
            // rounding by the tool's output gets in: 9/2 is kept as (9, 2).
            values[key].emplace_back(std::stod(word.substr(0, slash)), std::stod(word.substr(slash + 1)));
        }
    }
    return values;
}

QJsonObject exiftoolTags(const std::string& path)
{
    // -n gives raw numbers instead of descriptions, -j gives JSON, and -G1 puts the group in front
    // of each name, as in "IFD0:Make", which is the form the sources table uses.
    const auto json = runCommand("exiftool -n -j -G1 " + quoted(path)).output;
    // The JSON is an array with one object per file. Output that does not parse ends as an empty
    // object, so every exiftool key then counts as absent.
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).array().at(0).toObject();
}

std::string textOf(const QJsonValue& value)
{
    // The JSON carries text that looks like a number as a number, so a SubSecTimeOriginal of 123
    // has to be turned back into "123". Seventeen digits are enough to keep a double exact.
    return value.isString() ? value.toString().toStdString() : QString::number(value.toDouble(), 'g', 17).toStdString();
}

// An XMP text as exiftool reads a number or a fraction.
double xmpValue(const std::string& text)
{
    const QStringList parts = QString::fromStdString(text).split('/');
    // "3/2" gives 1.5 and "178.00" gives 178.
    return parts.size() == 2 ? parts[0].toDouble() / parts[1].toDouble() : parts[0].toDouble();
}

std::string formatG(double value)
{
    char text[32];
    // Six significant digits without trailing zeros, so 12, 30 and 45.5 print as "12", "30" and
    // "45.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Saves a plain picture and has exiftool write the tags into it. A failure here is recorded but
// does not stop the caller, which still gets the path.
std::string makeFixture(const Fixture& fixture)
{
    const std::string path = tempDir() + "/fixture.jpg";
    // The real size differs from every ExifImageWidth and ExifImageHeight in the fixtures, so a
    // reader that took the size from the picture instead of the tags would be noticed.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG"));
    std::string args = fixture.exiftoolArgs;
    if (!fixture.xmpAttributes.empty()) {
        const std::string packet = tempDir() + "/packet.xmp";
        // Handing the packet over in a file keeps the double quotes of its attributes out of the
        // shell command.
        writeFile(packet,
                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
                      + fixture.xmpAttributes + "/></rdf:RDF></x:xmpmeta>\n");
        // The <= form makes exiftool take the file's content as the value of the XMP block. The
        // single quotes stop the shell from treating < as a redirection.
        args += " '-xmp<=" + packet + "'";
    }
    // -n also applies to writing, so Orientation=6 is taken as the raw number. -overwrite_original
    // leaves no backup copy, and 2>&1 brings the error text into the failure message.
    const auto written = runCommand("exiftool -q -n -overwrite_original " + args + " " + quoted(path) + " 2>&1");
    EXPECT_EQ(written.exitCode, 0) << written.output;
    return path;
}

class ExifOracle : public testing::Test {
protected:
    void SetUp() override
    {
        // Both tools are required, since each is the only source for some rows. Skipping in SetUp
        // keeps the test body from running.
        if (!haveProgram("exiftool") || !haveProgram("exiv2"))
            GTEST_SKIP() << "exiftool and exiv2 are needed as the oracle (scripts/install-deps.sh)";
    }
};

// Checks in both directions: each row must be stored exactly when the tool reports it, with the
// same value, and nothing may be stored that has no row.
TEST_F(ExifOracle, EveryStoredTagMatchesTheTools)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        const std::string path = makeFixture(fixture);
        const QJsonObject tool = exiftoolTags(path);
        const auto rationals = exiv2Rationals(path);
        const std::string bytes = readFile(path);

        // A new store for each fixture, so keys of the previous image cannot pass for keys of this
        // one.
        Tarnel::Config store;
        ExifReader reader;
        // The buffer is the whole JPEG file, not just its EXIF payload. A wrong result ends the
        // test, since the comparisons below would mean nothing.
        ASSERT_EQ(reader.readExifBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), store),
                  fixture.result);

        std::set<std::string> known;
        for (const Source& s : sources) {
            SCOPED_TRACE(s.key);
            known.insert(s.key);
            const bool fromExiv2 = s.exiv2 != nullptr;
            // The count comes first because at() throws for a missing key. The size must exceed
            // the element: element 3 of LensSpecification needs four rationals.
            const bool inOracle = fromExiv2 ? rationals.count(s.exiv2) && int(rationals.at(s.exiv2).size()) > s.element
                                            : tool.contains(s.exiftool);
            // Looks only in the table that fits the kind, so a key stored under the wrong type
            // counts as missing.
            const bool stored = s.kind == Kind::Int    ? store.intTable.Exist(s.key)
                                : s.kind == Kind::Real ? store.doubleTable.Exist(s.key)
                                                       : store.stringTable.Exist(s.key);
            EXPECT_EQ(stored, inOracle);
            // A mismatch has been reported by now, and there is no pair of values to compare.
            // Absent on both sides is a valid outcome, as for most rows of the XMP-only fixture.
            if (!stored || !inOracle)
                continue;
            if (s.kind == Kind::Int) {
                const QJsonValue value = tool.value(s.exiftool);
                // The direction references arrive as letters and are stored as character codes:
                // "S" is expected as 83. Other integers, such as AltitudeRef, arrive as numbers.
                const int expected = value.isString() ? value.toString().at(0).unicode() : value.toInt();
                EXPECT_EQ(store.intTable.Get(s.key), expected);
            } else if (s.kind == Kind::Text && fromExiv2) {
                // Hours, minutes and seconds are divided one by one and joined with spaces, so
                // 12:30:45.5 is expected as "12 30 45.5".
                const auto& time = rationals.at(s.exiv2);
                EXPECT_EQ(store.stringTable.Get(s.key), formatG(time[0].first / time[0].second) + " "
                                                            + formatG(time[1].first / time[1].second) + " "
                                                            + formatG(time[2].first / time[2].second));
            } else if (s.kind == Kind::Text) {
                EXPECT_EQ(store.stringTable.Get(s.key), textOf(tool.value(s.exiftool)));
            } else if (fromExiv2) {
                const auto [numerator, denominator] = rationals.at(s.exiv2)[size_t(s.element)];
                // Both sides should come from the same stored fraction, so only a difference of a
                // few last digits is accepted.
                EXPECT_DOUBLE_EQ(store.doubleTable.Get(s.key), numerator / denominator);
            } else {
                // exiftool's value has passed through decimal text and, for the Composite tags,
                // through its own calculation, hence the absolute tolerance.
                EXPECT_NEAR(store.doubleTable.Get(s.key), tool.value(s.exiftool).toDouble(), 1e-9);
            }
        }

        // The reverse direction. The set of known keys is shared by the three tables; a key in the
        // wrong table is caught by the presence check above instead. Derived keys such as
        // CameraName have no row, so readExifBuffer must not store them, although readExifFile
        // must.
        for (const auto& [key, value] : store.intTable.values)
            EXPECT_TRUE(known.count(key)) << "unchecked integer " << key;
        for (const auto& [key, value] : store.doubleTable.values)
            EXPECT_TRUE(known.count(key)) << "unchecked real " << key;
        for (const auto& [key, value] : store.stringTable.values)
            EXPECT_TRUE(known.count(key)) << "unchecked string " << key;

        // XMP attributes are stored as written, which exiftool reports as
        // text or, where the text is a plain number, as that number.
        for (const auto& [name, text] : store.textTable) {
            const size_t colon = name.find(':');
            const QString prefix = QString::fromStdString(name.substr(0, colon));
            // These are RDF syntax and namespace declarations, not properties with a value to
            // compare.
            if (prefix == "rdf" || prefix == "xmlns")
                continue;
            // "Camera:Pitch" is looked up as "XMP-Camera:Pitch", the name that -G1 gives it.
            const QJsonValue value = tool.value("XMP-" + prefix + ":" + QString::fromStdString(name.substr(colon + 1)));
            ASSERT_FALSE(value.isUndefined()) << name;
            // A fraction such as "3/2" may come back as text and must then match exactly. For a
            // plain number the original spelling is lost, so "178.00" can only be compared as 178.
            if (value.isString())
                EXPECT_EQ(text, value.toString().toStdString()) << name;
            else
                EXPECT_DOUBLE_EQ(xmpValue(text), value.toDouble()) << name;
        }
    }
}

// Uses readExifFile, which opens the path itself and adds values computed from the tags. The
// expected numbers are written in the fixtures, not taken from the tools, which here only produce
// the image.
TEST_F(ExifOracle, DerivedKeysFromTheFile)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        const std::string path = makeFixture(fixture);
        Tarnel::Config store;
        ExifReader reader;
        EXPECT_EQ(reader.readExifFile(path, store), fixture.result);
        // Checked for the fixture without EXIF too, where the name is made of defaults:
        // Model_0_0x0.
        EXPECT_EQ(store.stringTable.Get("CameraName"), fixture.cameraName);
        for (const auto& [key, value] : fixture.derivedReals) {
            // Stops before Get when the key is missing, so an absent value is not reported as a
            // wrong number.
            ASSERT_TRUE(store.doubleTable.Exist(key)) << key;
            EXPECT_NEAR(store.doubleTable.Get(key), value, 1e-9) << key;
        }
    }
}

}  // namespace
