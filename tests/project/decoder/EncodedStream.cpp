/*
 * Makes a test stream by running ffmpeg and ffprobe, then reads their output back into an
 * EncodedStream. The encoded file is cut into access units at the packet positions, each displayed
 * picture is tied to its unit by the packet position ffprobe reports, and a decode to raw BGRA
 * supplies the reference pictures. The two picture lists are joined by index alone, so a stream
 * counts as made only when the numbers agree.
 */
#include "tests/project/decoder/EncodedStream.h"

#include "tests/support/TestEnv.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace orvane::test {

// The last unit has no following start and runs to the end of the bytes. The index must be below
// unitStarts.size().
std::string EncodedStream::unit(std::size_t index) const
{
    const std::size_t end = index + 1 < unitStarts.size() ? unitStarts[index + 1] : bytes.size();
    return bytes.substr(unitStarts[index], end - unitStarts[index]);
}

const std::string* EncodedStream::pictureOfUnit(int unit) const
{
    const auto it = std::find(unitOfPicture.begin(), unitOfPicture.end(), unit);
    return it == unitOfPicture.end() ? nullptr : &pictures[std::size_t(it - unitOfPicture.begin())];
}

// Results are appended to the vectors in `stream`, so it must come in empty.
bool makeEncodedStream(const std::string& name, const std::string& source, int frames,
                       EncodedStream& stream, std::string& error, const EncodeOptions& options)
{
    const std::string path = tempDir() + "/" + name + ".h264";
    std::string x264 = options.delimiters ? "aud=1" : "aud=0";
    // Equal upper and lower bounds with scene cuts off pin the key pictures: 10 gives
    // keyint=10:min-keyint=10.
    if (options.keyInterval > 0)
        x264 += ":keyint=" + std::to_string(options.keyInterval) + ":min-keyint=" +
                std::to_string(options.keyInterval) + ":scenecut=0";
    if (options.intraRefresh)
        x264 += ":intra-refresh=1";
    const std::string encode = "ffmpeg -v error -y -f lavfi -i '" + source + "' -frames:v " +
                               std::to_string(frames) + " -pix_fmt " + options.pixelFormat +
                               " -c:v libx264 -preset veryfast -bf " + std::to_string(options.bFrames) +
                               " -x264-params " + x264 + " -f h264 '" + path + "' 2>&1";
    CommandResult made = runCommand(encode);
    if (made.exitCode != 0) {
        error = encode + ": " + made.output;
        return false;
    }
    stream.bytes = readFile(path);

    // Packets in stream order: size, position, flags.
    const CommandResult packets =
        runCommand("ffprobe -v error -show_entries packet=pos -of csv=p=0 '" + path + "'");
    std::istringstream packetLines(packets.output);
    for (std::string line; std::getline(packetLines, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            stream.unitStarts.push_back(std::stoul(line));
    // With the first start at 0 the units cover the file from its first byte, and the position
    // search below cannot land before unit 0.
    if (stream.unitStarts.empty() || stream.unitStarts.front() != 0) {
        error = "ffprobe found no access units in " + path + ": " + packets.output;
        return false;
    }

    const CommandResult size = runCommand(
        "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x '" +
        path + "'");
    if (std::sscanf(size.output.c_str(), "%dx%d", &stream.width, &stream.height) != 2) {
        error = "ffprobe gave no size: " + size.output;
        return false;
    }

    // Display order with the byte position of the packet each picture came
    // from; the position names its access unit.
    const CommandResult positions = runCommand(
        "ffprobe -v error -show_entries frame=pkt_pos,pict_type -of csv=p=0 '" + path + "'");
    // A unit that no displayed picture names keeps the '?'.
    stream.unitTypes.assign(stream.unitStarts.size(), '?');
    std::istringstream lines(positions.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        const std::size_t position = std::stoul(line);
        // The first start beyond the position, less one, is the unit holding it: with starts 0,
        // 500 and 900, position 500 finds index 2 and so unit 1.
        const auto it =
            std::upper_bound(stream.unitStarts.begin(), stream.unitStarts.end(), position);
        const int unit = int(it - stream.unitStarts.begin()) - 1;
        stream.unitOfPicture.push_back(unit);
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos && comma + 1 < line.size())
            stream.unitTypes[std::size_t(unit)] = line[comma + 1];
    }

    const std::string reference = tempDir() + "/" + name + ".bgra";
    made = runCommand("ffmpeg -v error -y -i '" + path + "' -f rawvideo -pix_fmt bgra '" +
                      reference + "' 2>&1");
    if (made.exitCode != 0) {
        error = "ffmpeg could not decode " + path + ": " + made.output;
        return false;
    }
    const std::string all = readFile(reference);
    // Four bytes a pixel, so 320x240 takes 307200 bytes; a shorter rest at the end of the file is
    // dropped.
    const std::size_t pictureBytes = std::size_t(stream.width) * std::size_t(stream.height) * 4;
    for (std::size_t at = 0; at + pictureBytes <= all.size(); at += pictureBytes)
        stream.pictures.push_back(all.substr(at, pictureBytes));
    if (stream.pictures.size() != stream.unitOfPicture.size() ||
        int(stream.pictures.size()) != frames || stream.unitStarts.size() != std::size_t(frames)) {
        error = "ffmpeg gave " + std::to_string(stream.pictures.size()) + " pictures, " +
                std::to_string(stream.unitOfPicture.size()) + " packet positions and " +
                std::to_string(stream.unitStarts.size()) + " packets";
        return false;
    }
    return true;
}

double psnr(const unsigned char* a, const unsigned char* b, std::size_t pixels)
{
    double squares = 0;
    for (std::size_t i = 0; i < pixels * 4; ++i) {
        // Alpha is left out, which is why the mean divides by three values a pixel.
        if (i % 4 == 3)
            continue;
        const double d = double(a[i]) - double(b[i]);
        squares += d * d;
    }
    const double mse = squares / double(pixels * 3);
    // Identical pictures would divide by zero. A mean square error of 1 gives about 48.1 dB.
    return mse == 0 ? 1000.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::string cropColumns(const std::string& picture, int stride, int left, int width)
{
    // Stride, left and width count pixels, hence the factors of 4. left + width must not pass the
    // stride, or a row would take in pixels of the next one.
    const std::size_t rows = picture.size() / (std::size_t(stride) * 4);
    std::string cropped;
    for (std::size_t row = 0; row < rows; ++row)
        cropped += picture.substr((row * std::size_t(stride) + std::size_t(left)) * 4,
                                  std::size_t(width) * 4);
    return cropped;
}

}  // namespace orvane::test
