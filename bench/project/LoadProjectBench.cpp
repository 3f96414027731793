// Reading the variables of a 10,000-frame project file, against xmllint
// parsing the same file in the same run.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"
#include "framework/config/Config.h"
#include "project/files/ConfigXml.h"
#include "project/files/ProjectXmlWriter.h"
#include "project/frame/OrvaneFrame.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main()
{
    const std::string file = "/tmp/orvane-bench-project.orv";
    {
        ProjectXmlWriter writer;
        std::map<std::string, std::string> texts{{"ProjectName", "bench"}, {"SLAM.nFeature", "1000"}};
        writer.addVariables(texts);
        writer.addImages();
        for (int i = 0; i < 10000; ++i) {
            OrvaneFrame frame(i, 1496318400.0 + i * 0.5);
            frame._imagePath = "/tmp/bench/img/IMG_" + std::to_string(i) + ".JPG";
            frame._gpsAttitude = {108.9 + i * 1e-6, 34.2, 500.25, 5, 5, 10, 120.5, 10, -90, 30.25, 0, 1, 10, 1};
            writer.addFrame(frame, "/tmp/bench");
        }
        if (!writer.save(QString::fromStdString(file)))
            return 1;
    }
    const double ours = bestSeconds(5, [&] {
        Tarnel::Config store;
        loadConfigXml(store, file);
    });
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
    const double peer = bestSeconds(5, [&] { (void)std::system(command.c_str()); });
    std::printf("loadConfigXml %.4f s, xmllint --noout %.4f s, ratio %.2f (goal <= 2)\n", ours, peer, ours / peer);
    std::remove(file.c_str());
    std::remove(wrapped.c_str());
    BenchGoals goals;
    goals.check("loadConfigXml / xmllint --noout", ours / peer, 2);
    return goals.exitCode();
}
