/*
 * Writes one frame as a line of comma-separated text, and finds where the path ends when such a
 * line is read. The writer puts no quotes around the path, so the reader has to recognise its end
 * by the numbers that follow.
 */
#include "project/files/FrameList.h"

#include "framework/config/NumberText.h"
#include "project/files/FramePaths.h"
#include "project/frame/OrvaneFrame.h"

#include <charconv>

namespace {

bool isNumber(std::string_view text)
{
    while (!text.empty() && Tarnel::isConfigSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Tarnel::isConfigSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be used up, so "12m" and an empty field are no numbers.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool onlyNumbers(std::string_view text)
{
    for (;;) {
        const size_t comma = text.find(',');
        if (!isNumber(text.substr(0, comma)))
            return false;
        if (comma == std::string_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

QByteArray frameListLine(const OrvaneFrame& frame, const QString& projectFolder)
{
    std::string line = storedImagePath(frame._imagePath, projectFolder).toStdString();
    line += ',';
    line += Tarnel::RealToGeneralText(frame._timestamp, 10);
    for (double value : frame._gpsAttitude) {
        line += ',';
        line += Tarnel::RealToGeneralText(value, 10);
    }
    line += '\n';
    return QByteArray::fromStdString(line);
}

std::size_t frameListPathEnd(std::string_view line)
{
    const size_t first = line.find(',');
    // In "a,b.jpg,5,1.5" the field after the comma at 1 is b.jpg, no number, so the comma at 7 is
    // the answer.
    for (size_t comma = first; comma != std::string_view::npos; comma = line.find(',', comma + 1))
        if (onlyNumbers(line.substr(comma + 1)))
            return comma;
    return first;
}
