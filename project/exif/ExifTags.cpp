/*
 * Turns the entry under an IfdEntry cursor into typed values of the store, driven by one table per
 * directory. The tag selects a rule, and the rule decides which TIFF types are accepted, how the
 * value is read and whether it goes to the integer, real or string table. An unknown tag changes
 * nothing, and a wrong type is ignored except under the ElseZero rules, which write 0. The
 * conversion to decimal degrees works on stored components instead of entries, so it has to run
 * after the GPS directory was walked.
 */
#include "project/exif/ExifTags.h"

#include "framework/config/Config.h"
#include "framework/config/NumberText.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace {

enum class Rule {
    Short,               // integer: SHORT
    ShortOrLong,         // integer: SHORT or LONG
    ShortOrLongElseZero, // integer: SHORT or LONG, any other type 0
    Ascii,               // string
    Rational,            // real: first element
    RationalOrShortElseZero,  // real: first element, else SHORT, any other type 0
    RationalList,        // reals: elements 0.. as far as the count covers the keys
    Reference,           // integer: first byte of BYTE, ASCII or SBYTE ('N', 'S', ...)
    RationalTriple,      // reals: exactly three elements
    TimeOfDay,           // string: exactly three elements as "%g %g %g"
};

// One row ties a tag to its rule and store keys. Keys not listed are null, so a rule that uses
// more than the first key needs a row that fills as many as it reads: three for RationalTriple,
// four for RationalList.
struct TagRule {
    uint16_t tag;
    Rule rule;
    std::array<const char*, 4> keys;
};

// Rows may stand in any order, but a tag should appear once per table, since the lookup takes the
// first match. Make and Model are read back later for the maker attitude and the camera name.
constexpr TagRule ifd0Tags[] = {
    {0x0102, Rule::Short, {"BitsPerSample"}},
    {0x010E, Rule::Ascii, {"ImageDescription"}},
    {0x010F, Rule::Ascii, {"Make"}},
    {0x0110, Rule::Ascii, {"Model"}},
    {0x0112, Rule::Short, {"Orientation"}},
    {0x011A, Rule::Rational, {"XResolution"}},
    {0x011B, Rule::Rational, {"YResolution"}},
    {0x0128, Rule::Short, {"ResolutionUnit"}},
    {0x0131, Rule::Ascii, {"Software"}},
    {0x0132, Rule::Ascii, {"DateTime"}},
    {0x1001, Rule::ShortOrLong, {"RelatedImageWidth"}},
    {0x1002, Rule::ShortOrLong, {"RelatedImageHeight"}},
    {0x8298, Rule::Ascii, {"Copyright"}},
    {0xA405, Rule::RationalOrShortElseZero, {"FocalLengthIn35mm"}},
};

// FocalLength, ImageWidth and ImageHeight are read back under these names by composeCameraName, so
// a key renamed only here would put its default into the name. FocalLengthIn35mm is in the IFD0
// table too; this directory is walked later, so a value stored from here replaces that one.
constexpr TagRule exifTags[] = {
    {0x829A, Rule::Rational, {"ExposureTime"}},
    {0x829D, Rule::Rational, {"FNumber"}},
    {0x8827, Rule::Short, {"ISOSpeedRatings"}},
    {0x9003, Rule::Ascii, {"DateTimeOriginal"}},
    {0x9004, Rule::Ascii, {"DateTimeDigitized"}},
    {0x9201, Rule::Rational, {"ShutterSpeedValue"}},
    {0x9202, Rule::Rational, {"ApertureValue"}},
    {0x9203, Rule::Rational, {"BrightnessValue"}},
    {0x9204, Rule::Rational, {"ExposureBiasValue"}},
    {0x9206, Rule::Rational, {"SubjectDistance"}},
    {0x9207, Rule::Short, {"MeteringMode"}},
    {0x9209, Rule::Short, {"Flash"}},
    {0x920A, Rule::Rational, {"FocalLength"}},
    {0x9291, Rule::Ascii, {"SubSecTimeOriginal"}},
    {0xA002, Rule::ShortOrLongElseZero, {"ImageWidth"}},
    {0xA003, Rule::ShortOrLongElseZero, {"ImageHeight"}},
    {0xA20E, Rule::Rational, {"FocalPlaneXResolution"}},
    {0xA20F, Rule::Rational, {"FocalPlaneYResolution"}},
    {0xA210, Rule::Short, {"FocalPlaneResolutionUnit"}},
    {0xA405, Rule::RationalOrShortElseZero, {"FocalLengthIn35mm"}},
    {0xA432, Rule::RationalList, {"FocalLengthMin", "FocalLengthMax", "FStopMin", "FStopMax"}},
    {0xA433, Rule::Ascii, {"LensInfo.Make"}},
    {0xA434, Rule::Ascii, {"LensInfo.Model"}},
};

// These small numbers identify GPS tags only inside the GPS directory, which is why the lookup
// takes the directory as well as the tag. The component keys must keep the prefix and suffix from
// which gpsToDecimal builds its names.
constexpr TagRule gpsTags[] = {
    {1, Rule::Reference, {"LatComponents.direction"}},
    {2, Rule::RationalTriple, {"LatComponents.degrees", "LatComponents.minutes", "LatComponents.seconds"}},
    {3, Rule::Reference, {"LonComponents.direction"}},
    {4, Rule::RationalTriple, {"LonComponents.degrees", "LonComponents.minutes", "LonComponents.seconds"}},
    {5, Rule::Reference, {"AltitudeRef"}},
    {6, Rule::Rational, {"Altitude"}},
    {7, Rule::TimeOfDay, {"GPSTimeStamp"}},
    {11, Rule::Rational, {"GPSDOP"}},
    {18, Rule::Ascii, {"GPSMapDatum"}},
    {29, Rule::Ascii, {"GPSDateStamp"}},
    {30, Rule::Short, {"GPSDifferential"}},
};

// The result points into a table that lives as long as the program, so callers may keep it.
template <size_t N>
const TagRule* findRule(const TagRule (&table)[N], uint16_t tag)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [tag](const TagRule& rule) { return rule.tag == tag; });
    return found == std::end(table) ? nullptr : found;
}

const TagRule* findRule(ExifDirectory directory, uint16_t tag)
{
    switch (directory) {
    case ExifDirectory::Ifd0: return findRule(ifd0Tags, tag);
    case ExifDirectory::Exif: return findRule(exifTags, tag);
    case ExifDirectory::Gps: return findRule(gpsTags, tag);
    }
    return nullptr;
}

bool isShortOrLong(uint16_t type)
{
    return type == ExifType::Short || type == ExifType::Long;
}

void storeInt(Tarnel::Config& store, const char* key, int value)
{
    store.intTable.Get(key) = value;
}

// An empty value leaves the key as it was, so a failed read neither creates a zero nor overwrites
// an earlier value.
void storeReal(Tarnel::Config& store, const char* key, std::optional<double> value)
{
    if (value)
        store.doubleTable.Get(key) = *value;
}

void storeShort(Tarnel::Config& store, const char* key, const IfdEntry& entry)
{
    if (const auto value = entry.shortValue())
        storeInt(store, key, *value);
}

// Any type other than SHORT is read as LONG, so callers check the type with isShortOrLong first.
// The distinction matters in big-endian data: a SHORT 4000 fills the first two bytes of the value
// field, and read as a LONG it would come out as 4000 * 65536.
void storeShortOrLong(Tarnel::Config& store, const char* key, const IfdEntry& entry)
{
    if (entry.type() == ExifType::Short)
        storeShort(store, key, entry);
    else
        storeInt(store, key, static_cast<int>(entry.longValue()));
}

// Elements 0..n-1 when the count is exactly n and all of them can be read.
template <size_t N>
std::optional<std::array<double, N>> exactRationals(const IfdEntry& entry)
{
    // The count must match exactly: two or four elements are refused, not padded or cut.
    if (entry.count() != N)
        return std::nullopt;
    std::array<double, N> values{};
    for (uint32_t i = 0; i < N; ++i) {
        const auto value = entry.rational(i);
        if (!value)
            return std::nullopt;
        // Collected first and returned only when complete, so a triple with one unreadable element
        // stores none of its parts.
        values[i] = *value;
    }
    return values;
}

void apply(const TagRule& rule, const IfdEntry& entry, Tarnel::Config& store)
{
    const uint16_t type = entry.type();
    const char* key = rule.keys[0];
    switch (rule.rule) {
    case Rule::Short:
        if (type == ExifType::Short)
            storeShort(store, key, entry);
        break;
    case Rule::ShortOrLong:
        if (isShortOrLong(type))
            storeShortOrLong(store, key, entry);
        break;
    // A type other than SHORT or LONG overwrites the key with 0, where ShortOrLong would leave it
    // alone.
    case Rule::ShortOrLongElseZero:
        if (isShortOrLong(type))
            storeShortOrLong(store, key, entry);
        else
            storeInt(store, key, 0);
        break;
    case Rule::Ascii:
        if (type == ExifType::Ascii)
            store.stringTable.Get(key) = entry.ascii();
        break;
    // No type test is needed here, because rational() is empty for any type but RATIONAL and
    // SRATIONAL.
    case Rule::Rational:
        storeReal(store, key, entry.rational(0));
        break;
    case Rule::RationalOrShortElseZero:
        if (type == ExifType::Rational || type == ExifType::SRational)
            storeReal(store, key, entry.rational(0));
        else if (type == ExifType::Short)
            storeReal(store, key, entry.shortValue());
        else
            storeReal(store, key, 0.0);
        break;
    case Rule::RationalList:
        // Elements past the count come back empty, so an entry with two values sets the first two
        // keys and leaves the others untouched.
        for (uint32_t i = 0; i < rule.keys.size(); ++i)
            storeReal(store, rule.keys[i], entry.rational(i));
        break;
    case Rule::Reference:
        // The letter is kept as its character code, so 'S' is stored as 83 and can be compared
        // with the character itself.
        if (type == ExifType::Byte || type == ExifType::Ascii || type == ExifType::SByte)
            storeInt(store, key, entry.firstByte());
        break;
    case Rule::RationalTriple:
        if (const auto values = exactRationals<3>(entry))
            for (size_t i = 0; i < 3; ++i)
                store.doubleTable.Get(rule.keys[i]) = (*values)[i];
        break;
    case Rule::TimeOfDay:
        if (const auto values = exactRationals<3>(entry))
            store.stringTable.Get(key) = Tarnel::RealToShortText((*values)[0]) + ' '
                + Tarnel::RealToShortText((*values)[1]) + ' ' + Tarnel::RealToShortText((*values)[2]);
        break;
    }
}

// Degrees from the three components of one coordinate, negated for the
// hemisphere whose reference letter is `negative`.
double decimalDegrees(Tarnel::Config& store, const std::string& prefix, int negative)
{
    // For 48 degrees, 30 minutes and 36 seconds this is 48 + 0.5 + 0.01 = 48.51, and -48.51 when
    // the direction matches the negative letter. A missing or different direction leaves the value
    // positive.
    const double value = store.doubleTable.Get(prefix + ".degrees") + store.doubleTable.Get(prefix + ".minutes") / 60.0
        + store.doubleTable.Get(prefix + ".seconds") / 3600.0;
    const std::string direction = prefix + ".direction";
    return store.intTable.Exist(direction) && store.intTable.Get(direction) == negative ? -value : value;
}

}  // namespace

void storeExifTag(ExifDirectory directory, const IfdEntry& entry, Tarnel::Config& store)
{
    if (const TagRule* rule = findRule(directory, entry.tag()))
        apply(*rule, entry, store);
}

void gpsToDecimal(Tarnel::Config& store)
{
    // One missing component drops the whole conversion, altitude sign included, so a half-read
    // position never appears as a coordinate.
    for (const char* prefix : {"LatComponents", "LonComponents"})
        for (const char* part : {".degrees", ".minutes", ".seconds"})
            if (!store.doubleTable.Exist(std::string(prefix) + part))
                return;
    store.doubleTable.Get("Latitude") = decimalDegrees(store, "LatComponents", 'S');
    store.doubleTable.Get("Longitude") = decimalDegrees(store, "LonComponents", 'W');
    double& altitude = store.doubleTable.Get("Altitude");
    // Reference 1 means below sea level in EXIF, so 12.5 becomes -12.5 in place. Without a
    // reference the stored sign stands.
    if (store.intTable.Exist("AltitudeRef") && store.intTable.Get("AltitudeRef") == 1)
        altitude = -altitude;
}
