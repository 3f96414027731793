/*
 * Builds small JPEG and TIFF byte strings, runs ExifReader over them, and checks both the result
 * code and what ends up in the tables of a Tarnel::Config. TiffBuilder makes a metadata block,
 * app1 and segment frame it as a JPEG segment, jpeg joins segments into an image, and readBuffer
 * or readExifFile walks the result. Each test starts with an empty store, so an entry found there
 * came from the bytes just read. Damaged input gets as much attention as good input: it has to end
 * in a result code, and values read before the damage may stay.
 */
#include "framework/config/Config.h"
#include "project/exif/ExifReader.h"
#include "tests/project/exif/ExifBuilder.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane::test;
using namespace std::string_literals;

namespace {

// A fresh reader for each call keeps one block's state, such as its byte order, out of the next. A
// test that asks the reader something afterwards, as GpsInBothByteOrders does with isLittleEndian,
// has to make its own.
int readBuffer(const std::string& bytes, Tarnel::Config& store)
{
    ExifReader reader;
    return reader.readExifBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), store);
}

// A block with one tag in each IFD.
TiffBuilder smallBlock(bool littleEndian = true)
{
    // The length 6 keeps the NUL after "Maker", which a plain literal would lose. The coordinates
    // come to 30 + 15/60 + 36/3600 = 30.26 and 120 + 30/60 = 120.5 degrees. No N/S or E/W
    // reference is added, and GpsWithoutReferencesOrAltitude depends on that.
    TiffBuilder block(littleEndian);
    block.ascii(Ifd::Zero, 0x010F, std::string("Maker\0", 6))
        .shorts(Ifd::Exif, 0x8827, {200})
        .rationals(Ifd::Gps, 2, {{30, 1}, {15, 1}, {36, 1}})
        .rationals(Ifd::Gps, 4, {{120, 1}, {30, 1}, {0, 1}});
    return block;
}

// For TIFF headers written out byte by byte. Offsets inside them count from the start of the TIFF
// bytes, not from the six-byte identifier put in front here.
std::string exifWithTiff(const std::string& tiff)
{
    return std::string("Exif\0\0", 6) + tiff;
}

std::string segment(unsigned char marker, const std::string& body)
{
    // The length is big-endian and counts its own two bytes but not the marker: the body "JFIF"
    // gives FF E0 00 06. It has 16 bits, so a body of more than 65533 bytes would wrap it.
    return std::string{char(0xFF), char(marker), char((body.size() + 2) >> 8), char((body.size() + 2) & 0xFF)} + body;
}

struct CodeCase {
    const char* name;
    std::string bytes;
    int code;
};

// The broken TIFF headers test separate bounds. An IFD0 offset of 0xFFFFFFF0 lies so high that
// adding 16 to it in 32 bits wraps to 0. In the entries case the count is 5, which needs 5 * 12 =
// 60 bytes, and only 40 follow. An APP1 length of 0 or 1 cannot even cover the length field
// itself, yet the walk goes on and finds a later EXIF segment if there is one.
std::vector<CodeCase> resultCodeCases()
{
    const std::string soi = "\xFF\xD8";
    const std::string exif = app1(smallBlock().payload());
    const std::string xmp = app1(xmpPayload(xmpPacket("a:b=\"1\"")));
    // An image without metadata segments. Cases that begin with soi themselves drop its first two
    // bytes, and the start-of-scan case takes off the last two and puts the end marker back behind
    // the EXIF segment.
    const std::string tail = jpeg({});
    // Literals with zero bytes need the s suffix or an explicit length, or they would end at the
    // first zero. A segment that runs past the end gives NotJpeg while nothing has been read, but
    // Success once EXIF tags have been: the cut 0xE0 segment claims 22 bytes from its length field
    // on and has 16.
    return {
        {"empty", "", ExifReader::NoExif},
        {"fifteen bytes", soi + std::string(13, '\0'), ExifReader::NoExif},
        {"png", "\x89PNG\r\n\x1A\n"s + std::string(24, '\0'), ExifReader::NotJpeg},
        {"no segments", jpeg({segment(0xE0, "JFIF")}), ExifReader::NoExif},
        {"exif", jpeg({exif}), ExifReader::Success},
        {"exif and xmp", jpeg({xmp, exif}), ExifReader::Success},
        {"xmp only", jpeg({xmp}), ExifReader::NoExif},
        {"segment past the end", soi + segment(0xE0, std::string(20, 'x')).substr(0, 18), ExifReader::NotJpeg},
        {"exif, then a segment past the end", soi + exif + "\xFF\xE2\x10\x00"s, ExifReader::Success},
        {"marker in the last two bytes", soi + segment(0xE0, std::string(20, 'x')) + "\xFF\xE1",
         ExifReader::NotJpeg},
        {"APP1 length 0", soi + "\xFF\xE1\x00\x00"s + std::string(20, '\0') + exif + tail.substr(2),
         ExifReader::Success},
        {"APP1 length 1", soi + "\xFF\xE1\x00\x01"s + std::string(20, '\0') + tail.substr(2), ExifReader::NoExif},
        {"APP1 past the end, its tags inside", soi + "\xFF\xE1\xFF\xF0" + smallBlock().payload(),
         ExifReader::Success},
        {"exif after the start of scan", tail.substr(0, tail.size() - 2) + exif + "\xFF\xD9", ExifReader::NoExif},
        {"fill bytes and restart markers", soi + "\xFF\xFF\xFF\xD0\x00\xFF\x01"s + exif + tail.substr(2),
         ExifReader::Success},
        {"no byte order", jpeg({app1(exifWithTiff("XX\x2A\x00\x08\x00\x00\x00\x00\x00"s))}),
         ExifReader::NoByteOrder},
        {"block of 13 bytes", jpeg({app1(exifWithTiff("II\x2A\x00\x08\x00\x00"s))}), ExifReader::Corrupt},
        {"no 42", jpeg({app1(exifWithTiff(std::string("II\x2B\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14)))}),
         ExifReader::Corrupt},
        {"IFD0 past the block", jpeg({app1(exifWithTiff(std::string("II\x2A\x00\xF0\xFF\xFF\xFF\x00\x00", 10)))}),
         ExifReader::Corrupt},
        {"IFD0 entries past the block",
         jpeg({app1(exifWithTiff(std::string("II\x2A\x00\x08\x00\x00\x00\x05\x00", 10) + std::string(40, '\0')))}),
         ExifReader::Corrupt},
        {"xmp identifier alone", jpeg({app1(xmpPayload(""))}), ExifReader::Corrupt},
        {"xmp identifier alone after exif", jpeg({exif, app1(xmpPayload(""))}), ExifReader::Success},
        {"other APP1", jpeg({segment(0xE1, "http://ns.example/other")}), ExifReader::NoExif},
    };
}

TEST(ExifReader, ResultCodesFromMemoryAndFileAgree)
{
    for (const CodeCase& c : resultCodeCases()) {
        SCOPED_TRACE(c.name);
        Tarnel::Config fromMemory;
        EXPECT_EQ(readBuffer(c.bytes, fromMemory), c.code);

        const std::string path = tempDir() + "/case.jpg";
        writeFile(path, c.bytes);
        Tarnel::Config fromFile;
        ExifReader reader;
        EXPECT_EQ(reader.readExifFile(path, fromFile), c.code);
        // Compares only whether the tag is present, so the check also holds for the cases that
        // fail before any tag is read.
        EXPECT_EQ(fromFile.intTable.values.count("ISOSpeedRatings"), fromMemory.intTable.values.count("ISOSpeedRatings"));
    }
}

TEST(ExifReader, MissingFileIsReportedAndLeavesTheStoreAlone)
{
    Tarnel::Config store;
    ExifReader reader;
    // The message goes to standard output without the file's name, once for each refused open. The
    // capture therefore starts before the first read and expects three equal lines: for a missing
    // file, a directory and a pipe.
    testing::internal::CaptureStdout();
    EXPECT_EQ(reader.readExifFile(tempDir() + "/missing.jpg", store), ExifReader::CannotOpen);
    EXPECT_EQ(reader.readExifFile(tempDir(), store), ExifReader::CannotOpen);
    // A named pipe listed as an image must not stall the reader until a writer comes.
    const std::string pipe = tempDir() + "/pipe.jpg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(reader.readExifFile(pipe, store), ExifReader::CannotOpen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to open file .\nFailed to open file .\nFailed to open file .\n");
    // A failed open does not even compose a camera name, unlike a file that opens but holds no
    // metadata, as in the next test.
    EXPECT_TRUE(store.stringTable.values.empty());
    EXPECT_TRUE(store.textTable.empty());
}

TEST(ExifReader, FileWithoutMetadataStillGetsACameraName)
{
    const std::string path = tempDir() + "/plain.jpg";
    writeFile(path, jpeg({}));
    Tarnel::Config store;
    ExifReader reader;
    EXPECT_EQ(reader.readExifFile(path, store), ExifReader::NoExif);
    // With no tags read, the name falls back to "Model" for the model, 0 for the focal length and
    // 0x0 for the size.
    EXPECT_EQ(store.stringTable.Get("CameraName"), "Model_0_0x0");
}

TEST(ExifReader, GpsInBothByteOrders)
{
    for (bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "II" : "MM");
        TiffBuilder block(littleEndian);
        // The reference tags decide the signs: 'S' and 'W' make 30.26 and 120.5 negative, and
        // altitude reference 1 turns 125/10 into -12.5. The seconds, 455/10, keep their fraction
        // in the time text.
        block.byteValue(Ifd::Gps, 1, 2, 'S')
            .rationals(Ifd::Gps, 2, {{30, 1}, {15, 1}, {36, 1}})
            .byteValue(Ifd::Gps, 3, 2, 'W')
            .rationals(Ifd::Gps, 4, {{120, 1}, {30, 1}, {0, 1}})
            .byteValue(Ifd::Gps, 5, 1, 1)
            .rationals(Ifd::Gps, 6, {{125, 10}})
            .rationals(Ifd::Gps, 7, {{12, 1}, {30, 1}, {455, 10}});
        Tarnel::Config store;
        ExifReader reader;
        const std::string file = jpeg({app1(block.payload())});
        ASSERT_EQ(reader.readExifBuffer(reinterpret_cast<const unsigned char*>(file.data()), file.size(), store), 0);
        EXPECT_EQ(reader.isLittleEndian(), littleEndian);
        EXPECT_DOUBLE_EQ(store.doubleTable.Get("Latitude"), -(30 + 15 / 60.0 + 36 / 3600.0));
        EXPECT_DOUBLE_EQ(store.doubleTable.Get("Longitude"), -120.5);
        EXPECT_DOUBLE_EQ(store.doubleTable.Get("Altitude"), -12.5);
        EXPECT_EQ(store.intTable.Get("LatComponents.direction"), 'S');
        EXPECT_EQ(store.stringTable.Get("GPSTimeStamp"), "12 30 45.5");
    }
}

TEST(ExifReader, GpsWithoutReferencesOrAltitude)
{
    Tarnel::Config store;
    ASSERT_EQ(readBuffer(jpeg({app1(smallBlock(false).payload())}), store), ExifReader::Success);
    EXPECT_DOUBLE_EQ(store.doubleTable.Get("Latitude"), 30.26);
    EXPECT_DOUBLE_EQ(store.doubleTable.Get("Longitude"), 120.5);
    // A block without an altitude still stores one, as 0. Exist comes first because a 0 from Get
    // would not prove that the entry is there.
    ASSERT_TRUE(store.doubleTable.Exist("Altitude"));
    EXPECT_EQ(store.doubleTable.Get("Altitude"), 0);
}

TEST(ExifReader, UnusualValuesAreReadSafely)
{
    // Each oddity is confined to one tag, so the block as a whole still reads as Success and the
    // tags after a bad one keep their values.
    TiffBuilder block(false);
    block.ascii(Ifd::Zero, 0x010F, std::string("N\0", 2))                 // short text in the value field
        .raw(Ifd::Zero, 0x0110, 2, 20, 0xFFFFFF00)                         // text offset past the payload
        .ascii(Ifd::Zero, 0x0131, std::string("AB\0\0", 4))                // NUL padding in the value field
        .ascii(Ifd::Zero, 0x8298, "Copyright holder")                      // no terminating NUL
        .shorts(Ifd::Zero, 0x0102, {8, 9, 10})                             // three values at an offset
        .longValue(Ifd::Zero, 0xA405, 35)                                  // LONG where SHORT is meant
        .raw(Ifd::Zero, 0x011A, 5, 1, 0xFFFFFFF0)                          // rational offset past the end
        .rationals(Ifd::Exif, 0x829D, {{28, 0}})                           // zero denominator
        .rationals(Ifd::Exif, 0x9204, {{-1, 3}}, true)
        .rationals(Ifd::Exif, 0x9206, {{5, 1}}, true)
        .rationals(Ifd::Exif, 0xA002, {{4000, 1}})                         // width as a rational
        .rationals(Ifd::Exif, 0xA432, {{24, 1}, {70, 1}})                  // lens range without f-stops
        .shorts(Ifd::Exif, 0x9207, {5})
        .longValue(Ifd::Exif, 0x9209, 1)                                   // LONG where SHORT is meant
        .rationals(Ifd::Gps, 2, {{30, 1}, {15, 1}})                        // latitude with two values
        .rationals(Ifd::Gps, 4, {{120, 1}, {30, 1}, {0, 1}});
    Tarnel::Config store;
    ASSERT_EQ(readBuffer(jpeg({app1(block.payload())}), store), ExifReader::Success);

    EXPECT_EQ(store.stringTable.Get("Make"), "N");
    // The text claims 20 bytes at an offset close to 4 GiB. It comes out empty, and the tags
    // behind it are still read.
    EXPECT_EQ(store.stringTable.Get("Model"), "");
    EXPECT_EQ(store.stringTable.Get("Software"), "AB");
    EXPECT_EQ(store.stringTable.Get("Copyright"), "Copyright holder");
    // Three SHORTs take 6 bytes, more than the 4 of the value field, so they lie at an offset. The
    // first one is kept.
    EXPECT_EQ(store.intTable.Get("BitsPerSample"), 8);
    // A LONG in place of a SHORT does not end the same way for every tag: the focal length reads
    // as 0, while Flash below gets no entry.
    EXPECT_EQ(store.doubleTable.Get("FocalLengthIn35mm"), 0);
    EXPECT_FALSE(store.doubleTable.Exist("XResolution"));
    // 28/0 is stored as 0, not as infinity, so code that uses the value meets a finite number.
    EXPECT_EQ(store.doubleTable.Get("FNumber"), 0);
    EXPECT_DOUBLE_EQ(store.doubleTable.Get("ExposureBiasValue"), -1.0 / 3);
    EXPECT_DOUBLE_EQ(store.doubleTable.Get("SubjectDistance"), 5);
    EXPECT_EQ(store.intTable.Get("ImageWidth"), 0);
    EXPECT_EQ(store.doubleTable.Get("FocalLengthMin"), 24);
    EXPECT_EQ(store.doubleTable.Get("FocalLengthMax"), 70);
    EXPECT_FALSE(store.doubleTable.Exist("FStopMin"));
    EXPECT_EQ(store.intTable.Get("MeteringMode"), 5);
    EXPECT_FALSE(store.intTable.Exist("Flash"));
    // A coordinate needs degrees, minutes and seconds. The latitude has two values and loses its
    // components; the longitude keeps its own, but neither decimal coordinate is stored, so a
    // position is there whole or not at all.
    EXPECT_FALSE(store.doubleTable.Exist("LatComponents.degrees"));
    EXPECT_TRUE(store.doubleTable.Exist("LonComponents.degrees"));
    EXPECT_FALSE(store.doubleTable.Exist("Latitude"));
    EXPECT_FALSE(store.doubleTable.Exist("Longitude"));
}

TEST(ExifReader, CutGpsBlockKeepsWhatWasReadBefore)
{
    std::string payload = smallBlock(false).payload();
    // The cut is made before app1 frames the payload, so the segment is intact and it is the TIFF
    // block inside that ends too early. The result is Corrupt, but the make and the ISO value read
    // before the break stay in the store.
    payload.resize(payload.size() - 10);
    Tarnel::Config store;
    EXPECT_EQ(readBuffer(jpeg({app1(payload)}), store), ExifReader::Corrupt);
    EXPECT_EQ(store.stringTable.Get("Make"), "Maker");
    EXPECT_EQ(store.intTable.Get("ISOSpeedRatings"), 200);
    EXPECT_FALSE(store.doubleTable.Exist("Latitude"));
}

TEST(ExifReader, LaterBlocksReplaceUntilExifAndXmpAreBothRead)
{
    TiffBuilder second;
    second.ascii(Ifd::Zero, 0x010F, std::string("Second\0", 7));
    Tarnel::Config store;
    // The order of the segments is the test. The second EXIF block replaces the make because no
    // XMP has been read yet. After "a:first" both kinds are there and the walk ends, so neither
    // "a:second" nor "Third" is reached.
    const std::string file = jpeg({app1(smallBlock().payload()), app1(second.payload()),
                                   app1(xmpPayload(xmpPacket("a:first=\"1\""))),
                                   app1(xmpPayload(xmpPacket("a:second=\"2\""))),
                                   app1(TiffBuilder().ascii(Ifd::Zero, 0x010F, std::string("Third\0", 6)).payload())});
    EXPECT_EQ(readBuffer(file, store), ExifReader::Success);
    EXPECT_EQ(store.stringTable.Get("Make"), "Second");
    EXPECT_TRUE(store.Exist("a:first"));
    EXPECT_FALSE(store.Exist("a:second"));
}

TEST(ExifReader, AtMostSixteenXmpPacketsAreParsed)
{
    // Without an EXIF block the walk goes through every segment: hundreds of
    // damaged packets of 64 KiB, each parsed to its end, take seconds.
    std::vector<std::string> segments;
    // The first 100 bytes of a packet end before its elements are closed, so it is not
    // well-formed.
    const std::string damaged = xmpPacket("a:b=\"" + std::string(100, 'x') + "\"").substr(0, 100);
    // Fifteen damaged packets come first, and they use up places too: index 15 is the sixteenth
    // packet and still parsed, index 16 is one too many. The limit holds for XMP alone, as the
    // EXIF block behind all 40 is still read.
    for (int i = 0; i < 40; ++i)
        segments.push_back(app1(xmpPayload(i == 15 ? xmpPacket("a:sixteenth=\"1\"")
                                           : i == 16 ? xmpPacket("a:seventeenth=\"1\"")
                                                     : damaged)));
    segments.push_back(app1(smallBlock().payload()));
    Tarnel::Config store;
    EXPECT_EQ(readBuffer(jpeg(segments), store), ExifReader::Success) << "the EXIF block behind them is read";
    EXPECT_TRUE(store.Exist("a:sixteenth"));
    EXPECT_FALSE(store.Exist("a:seventeenth"));
}

TEST(ExifReader, XmpPacketAttributes)
{
    struct Case {
        const char* name;
        std::string payload;
        std::vector<std::pair<std::string, std::string>> attributes;
    } cases[] = {
        {"attributes in order", xmpPayload(xmpPacket("drone-dji:GimbalRollDegree=\"178\" Camera:Yaw=\"1&amp;2\"")),
         {{"rdf:about", ""}, {"drone-dji:GimbalRollDegree", "178"}, {"Camera:Yaw", "1&2"}}},
        {"xmp:xmpmeta and leading blanks",
         xmpPayload(" \n<xmp:xmpmeta><rdf:RDF><rdf:Description a:b=\"c\"/></rdf:RDF></xmp:xmpmeta>"),
         {{"a:b", "c"}}},
        {"child elements are not read",
         xmpPayload("<x:xmpmeta><rdf:RDF><rdf:Description><a:b>c</a:b></rdf:Description></rdf:RDF></x:xmpmeta>"),
         {}},
        {"not well-formed", xmpPayload("<x:xmpmeta><rdf:RDF><rdf:Description a:b=\"c\">"), {}},
        {"no rdf:RDF", xmpPayload("<x:xmpmeta><rdf:Description a:b=\"c\"/></x:xmpmeta>"), {}},
        {"trailer with padding", xmpPayload(xmpPacket("a:b=\"c\"") + std::string(100, ' ')), {{"rdf:about", ""}, {"a:b", "c"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tarnel::Config store;
        // NoExif speaks of the EXIF block alone: attributes of a good packet are stored even with
        // this result. A packet that is not well-formed stores nothing, not even the a:b that
        // stands before the break.
        EXPECT_EQ(readBuffer(jpeg({app1(c.payload)}), store), ExifReader::NoExif);
        std::vector<std::pair<std::string, std::string>> stored(store.textTable.begin(), store.textTable.end());
        auto expected = c.attributes;
        // textTable yields its entries sorted by name, so the expected list is sorted to match;
        // the order of attributes in the packet is not checked.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected);
    }
}

TEST(ExifReader, ReadsNoFurtherThan64MiBOfAFile)
{
    // Metadata behind 64 MiB of zeros: found in memory, out of reach in a file.
    const std::string head = "\xFF\xD8";
    const std::string rest = jpeg({app1(smallBlock().payload())}).substr(2);
    const off_t restAt = off_t(65) << 20;
    const std::string path = tempDir() + "/far.jpg";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Writing at 65 MiB leaves a hole that reads as zeros, so the file has the layout of the
    // string built below without 65 MiB being written. rest lacks its first two bytes because head
    // already stands at offset 0.
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(::pwrite(fd, rest.data(), rest.size(), restAt), ssize_t(rest.size()));
    ::close(fd);

    Tarnel::Config fromFile;
    ExifReader reader;
    EXPECT_EQ(reader.readExifFile(path, fromFile), ExifReader::NoExif);

    // The same bytes in memory give Success. This shows that the zeros do not stop the walk, so
    // the NoExif above comes from the limit on files.
    std::string whole(size_t(restAt), '\0');
    whole.replace(0, 2, head);
    whole += rest;
    Tarnel::Config fromMemory;
    EXPECT_EQ(readBuffer(whole, fromMemory), ExifReader::Success);
}

}  // namespace
