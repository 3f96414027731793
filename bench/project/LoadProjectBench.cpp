// Opening a 10,000-frame image project (OrvaneProject::open: its variables,
// its dataset and every frame), against xmllint parsing the same file, in
// three runs taken in turn. Goal: at most 2 times the peer.

#include "bench/support/BenchTimer.h"
#include "bench/support/BenchGoal.h"
#include "project/files/ProjectXmlWriter.h"
#include "project/frame/OrvaneFrame.h"
#include "project/project/OrvaneProject.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main()
{
    constexpr int kFrames = 10000;
    const std::string folder = std::filesystem::temp_directory_path().string() + "/orvane-bench-project";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/bench.orv";
    {
        ProjectXmlWriter writer;
        const std::map<std::string, std::string> texts{{"ProjectName", "bench"},
                                                       {"ProjectType", "Images"},
                                                       {"Dataset.Camera", "FC6310"},
                                                       {"FC6310.Paraments", "[4000 3000 3000 3000 2000 1500]"},
                                                       {"SLAM.nFeature", "1000"}};
        writer.addVariables(texts);
        writer.addImages();
        for (int i = 0; i < kFrames; ++i) {
            OrvaneFrame frame(i, 1496318400.0 + i * 0.5);
            frame._imagePath = folder + "/img/IMG_" + std::to_string(i) + ".JPG";
            frame._gpsAttitude = {108.9 + i * 1e-6, 34.2, 500.25, 5, 5, 10, 120.5, 10, -90, 30.25, 0, 1, 10, 1};
            writer.addFrame(frame, QString::fromStdString(folder));
        }
        if (!writer.save(QString::fromStdString(file)))
            return 1;
    }
    // The file has two top-level elements; xmllint would stop at the second,
    // so it parses the same elements inside one root.
    const std::string wrapped = file + ".wrapped";
    {
        std::ifstream in(file);
        std::string declaration;
        std::getline(in, declaration);
        std::ofstream out(wrapped);
        out << declaration << "\n<file>\n" << in.rdbuf() << "</file>\n";
    }
    const std::string command = "xmllint --noout '" + wrapped + "'";

    bool ok = true;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double ours = bestSeconds(3, [&] {
            OrvaneProject project;
            std::vector<SPtr<OrvaneFrame>> frames;
            ok = ok && project.open(file) && project.frames(frames) && frames.size() == kFrames;
        });
        const double peer = bestSeconds(3, [&] { ok = ok && std::system(command.c_str()) == 0; });
        std::printf("run %d: OrvaneProject::open %.4f s, xmllint --noout %.4f s\n", run + 1, ours, peer);
        ratios.push_back(ours / peer);
    }
    std::filesystem::remove_all(folder);
    BenchGoals goals;
    const char* const row = "OrvaneProject::open, 10,000 frames / xmllint --noout";
    if (ok)
        goals.checkRuns(row, ratios, 2.0);
    else
        goals.broken(row);
    return goals.exitCode();
}
