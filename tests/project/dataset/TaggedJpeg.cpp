/*
 * Paints a one-colour JPEG with Qt, then has exiftool, run through the shell, write the wanted
 * tags and XMP packet into it.
 */
#include "tests/project/dataset/TaggedJpeg.h"

#include "tests/support/TestEnv.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace orvane::test {

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void makeTaggedJpeg(const std::string& path, int width, int height, const std::string& exiftoolArgs,
                    const std::string& xmpAttributes)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(QString::fromLocal8Bit(path.c_str()), "JPEG"));
    std::string args = exiftoolArgs;
    if (!xmpAttributes.empty()) {
        const std::string packet = tempDir() + "/packet.xmp";
        writeFile(packet,
                  "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                  "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" " +
                      xmpAttributes + "/></rdf:RDF></x:xmpmeta>\n");
        // Quoted, or the shell would take the < as a redirection.
        args += " '-xmp<=" + packet + "'";
    }
    // A picture without tags does not need exiftool.
    if (args.empty())
        return;
    // Error output is merged in so that the assertion below can show it.
    const CommandResult written =
        runCommand("exiftool -q -n -overwrite_original " + args + " " + shellQuoted(path) + " 2>&1");
    ASSERT_EQ(written.exitCode, 0) << written.output;
}

}  // namespace orvane::test
