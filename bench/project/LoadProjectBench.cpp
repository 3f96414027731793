// Opening a project of 100,000 photos (OrvaneProject::open: its variables,
// its dataset and every frame, from one parse of its file), against xmllint
// parsing the same file, in three runs taken in turn. Goal: at most 2 times
// the peer. Then the peak resident memory of the open, each in a process of
// its own: of the same project, and of the largest project file accepted (as
// many bytes, elements and frames as a project file may have). Goal for the
// latter: at most 1 GB.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"
#include "project/files/FileLimits.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kFrames = 100000;
// Elements and attributes of one frame as the program writes it.
constexpr std::size_t kMarkupPerFrame = 23;

// The project as the program writes it, streamed; `pathPadding` lengthens
// every image path. The second top-level element is what xmllint would stop
// at: `wrapped` gets the same elements inside one root for it.
void writeProject(const std::string& file, std::size_t pathPadding, std::ostream* wrapped = nullptr)
{
    std::ofstream out(file);
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out << header;
    if (wrapped)
        *wrapped << header << "<file>\n";
    auto put = [&](const std::string& text) {
        out << text;
        if (wrapped)
            *wrapped << text;
    };
    put("<project>\n    <Dataset>\n        <Camera value=\"FC6310\"/>\n    </Dataset>\n"
         "    <FC6310>\n        <Paraments value=\"[4000 3000 3000 3000 2000 1500]\"/>\n    </FC6310>\n"
         "    <ProjectName value=\"bench\"/>\n    <ProjectType value=\"Images\"/>\n</project>\n<images>\n");
    const std::string padding(pathPadding, 'p');
    // Room for the frame's numbers and names beside its path.
    std::vector<char> frame(pathPadding + 1024);
    for (int i = 0; i < kFrames; ++i) {
        std::snprintf(frame.data(), frame.size(),
                      "    <OrvaneFrame image=\"./img/DJI_%s%06d.JPG\" timestamp=\"%.17g\">\n"
                      "        <gps longtitude=\"%.17g\" latitude=\"%.17g\" altitude=\"500.25\"/>\n"
                      "        <gpsSigma longtitude=\"5\" latitude=\"5\" altitude=\"10\"/>\n"
                      "        <height value=\"120.5\" sigma=\"10\"/>\n"
                      "        <attitude pitch=\"-90\" yaw=\"30.25\" roll=\"0\"/>\n"
                      "        <attitudeSigma pitch=\"1\" yaw=\"10\" roll=\"1\"/>\n    </OrvaneFrame>\n",
                      padding.c_str(), i, 1496318400.0 + i * 0.5, 108.9 + (i % 300) * 1e-5,
                      34.2 + (i / 300) * 1e-5);
        put(frame.data());
    }
    put("</images>\n");
    if (wrapped)
        *wrapped << "</file>\n";
}

// The largest file accepted: 100,000 frames of the longest paths that fit,
// then empty elements up to the bounds of elements and bytes.
void writeLargestProject(const std::string& file)
{
    writeProject(file, 900);
    std::ofstream more(file, std::ios::app);
    more << "<more>";
    for (std::size_t i = kFrames * kMarkupPerFrame + 30; i < kMaxProjectMarkup - 2; ++i)
        more << "<a/>";
    more << "</more>";
    const std::size_t size = std::size_t(more.tellp());
    if (size < kProjectFileLimit.maxBytes)
        more << std::string(kProjectFileLimit.maxBytes - size, ' ');
}

// The peak resident memory of opening the project in a child process, in
// MB; negative when the open failed.
double peakOpenMB(const std::string& file)
{
    const pid_t child = ::fork();
    if (child == 0) {
        OrvaneProject project;
        std::vector<SPtr<OrvaneFrame>> frames;
        const bool opened = project.open(file) && project.frames(frames) && frames.size() == std::size_t(kFrames);
        ::_exit(opened ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024;
}

}  // namespace

int main()
{
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-project";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/bench.orv";
    const std::string wrapped = file + ".wrapped";
    {
        std::ofstream peer(wrapped);
        writeProject(file, 0, &peer);
    }
    const std::string largest = folder + "/largest.orv";
    writeLargestProject(largest);
    const std::string command = "xmllint --noout '" + wrapped + "'";

    // Measured first, before this process has grown.
    const double projectMB = peakOpenMB(file);
    const double largestMB = peakOpenMB(largest);
    std::printf("peak resident memory opening: the 100,000-photo project (%.0f MB file) %.0f MB; the largest "
                "accepted file (%.0f MB) %.0f MB\n",
                double(std::filesystem::file_size(file)) / (1 << 20), projectMB,
                double(std::filesystem::file_size(largest)) / (1 << 20), largestMB);

    bool ok = true;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double ours = bestSeconds(3, [&] {
            OrvaneProject project;
            std::vector<SPtr<OrvaneFrame>> frames;
            ok = ok && project.open(file) && project.frames(frames) && frames.size() == std::size_t(kFrames);
        });
        const double peer = bestSeconds(3, [&] { ok = ok && std::system(command.c_str()) == 0; });
        std::printf("run %d: OrvaneProject::open %.3f s, xmllint --noout %.3f s\n", run + 1, ours, peer);
        ratios.push_back(ours / peer);
    }
    std::filesystem::remove_all(folder);

    BenchGoals goals;
    const char* const row = "OrvaneProject::open, 100,000 frames / xmllint --noout";
    if (ok)
        goals.checkRuns(row, ratios, 2.0);
    else
        goals.broken(row);
    const char* const memoryRow = "peak resident memory opening the largest accepted project file / 1 GB";
    if (largestMB > 0 && projectMB > 0)
        goals.check(memoryRow, largestMB / 1024, 1.0);
    else
        goals.broken(memoryRow);
    return goals.exitCode();
}
