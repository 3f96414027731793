// Name pieces survive the trip through XML element names.

#include "project/files/XmlNameEscape.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace orvane::test;

TEST(XmlNameEscape, EncodesOnlyWhatIsNoElementName)
{
    // Letters, digits, '_', '-' and '.' stay, and every other byte becomes "_x", two upper-case
    // hex digits and "_". A digit, '-' or '.' is also escaped when it comes first. An underscore
    // is escaped only before an 'x': left alone, the piece "_x41_" would decode to "A". The empty
    // piece has its own form, "_x_". The piece with a zero byte is built with its length, or it
    // would end at "nul".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SLAM", "SLAM"},
        {"nFeature", "nFeature"},
        {"Cam.v2_8.8_4000x3000", "Cam.v2_8.8_4000x3000"},
        {"_private-1.5", "_private-1.5"},
        {"", "_x_"},
        {"4K_Cam", "_x34_K_Cam"},
        {"-a", "_x2D_a"},
        {".5", "_x2E_5"},
        {"FC/330 (v2)&x", "FC_x2F_330_x20__x28_v2_x29__x26_x"},
        {"ns:key", "ns_x3A_key"},
        {"a\\b", "a_x5C_b"},
        {"_x41_", "_x5F_x41_"},
        {"a_x", "a_x5F_x"},
        {"Kamera\xC3\xA4", "Kamera_xC3__xA4_"},
        {std::string("nul\0in", 6), "nul_x00_in"},
    };
    for (const auto& [piece, encoded] : cases) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(encodeXmlName(piece), encoded);
        EXPECT_EQ(decodeXmlName(encoded), piece);
    }
}

TEST(XmlNameEscape, EveryByteRoundTripsAndIsAValidName)
{
    std::vector<std::string> pieces = {"", "_", "_x", "x_", "__x__", "_x_", "_x5F_"};
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        // Puts each byte first in a name, inside one before an 'x', and after an underscore, the
        // places where the escaping rules differ.
        pieces.push_back(std::string(1, static_cast<char>(c)));
        pieces.push_back("a" + std::string(1, static_cast<char>(c)) + "x");
        pieces.push_back("_" + std::string(1, static_cast<char>(c)));
    }
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n";
    for (const std::string& piece : pieces) {
        const std::string encoded = encodeXmlName(piece);
        ASSERT_EQ(decodeXmlName(encoded), piece) << encoded;
        document += "<" + encoded + " value=\"1\"/>\n";
    }
    document += "</project>\n";

    // The round trips are already checked here; only the parser's verdict is skipped.
    if (!haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    const std::string file = tempDir() + "/names.xml";
    writeFile(file, document);
    const CommandResult lint = runCommand("xmllint --noout '" + file + "' 2>&1");
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    // Standard error is merged into the output, so a warning fails the test even when the exit
    // code is 0.
    EXPECT_EQ(lint.output, "");
}

TEST(XmlNameEscape, TextThatIsNoEscapeIsKept)
{
    // An escape needs a lower-case 'x', exactly two hex digits with letters in upper case, and the
    // closing underscore. Each of these names breaks one of those conditions and comes back
    // unchanged.
    for (const std::string name : {"_x4_", "_x4G_", "_xab_", "_x41", "a_x_b", "x41_", "_X41_"})
        EXPECT_EQ(decodeXmlName(name), name);
    EXPECT_EQ(decodeXmlName("_x41__x42_C"), "ABC");
}
