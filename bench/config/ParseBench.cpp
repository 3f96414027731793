// Parsing a 10,000-line script with two references per line, against reading
// the same file with std::getline into a std::map (no expansion).

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"
#include "framework/config/Config.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

// Writes a temporary script, times both readers on it and turns the ratio of their times into the
// exit code. Each timed lambda also leaves its entry count in ours or peer. The ratio is judged
// only when the store holds at least as many entries as the map, so a parse that drops lines
// cannot pass as a fast one.
int main()
{
    char folder[] = "/tmp/orvane-bench-XXXXXX";
    if (!::mkdtemp(folder))
        return 2;
    const std::string file = std::string(folder) + "/bench.cfg";
    {
        // The inner scope closes the stream, so all 10,002 lines have left its buffer before the
        // first timed read.
        std::ofstream out(file);
        out << "Base.Folder = /data/projects\nBase.Name = survey\n";
        for (int i = 0; i < 10000; ++i)
            out << "Frame" << i << ".Path = ${Base.Folder}/$(Base.Name)/image" << i << ".jpg\n";
    }

    size_t ours = 0, peer = 0;
    const double parsed = bestSeconds(5, [&] {
        Tarnel::Config store;
        store.ParseFile(file);
        ours = store.textTable.size();
    });
    const double read = bestSeconds(5, [&] {
        std::ifstream in(file);
        std::map<std::string, std::string> values;
        std::string line;
        while (std::getline(in, line)) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                values[line.substr(0, equals)] = line.substr(equals + 1);
        }
        peer = values.size();
    });
    std::printf("ParseFile: %.2f ms, getline into std::map: %.2f ms, ratio %.2f (goal <= 5)\n",
                parsed * 1e3, read * 1e3, parsed / read);
    // The file goes first because rmdir removes only an empty folder.
    std::remove(file.c_str());
    ::rmdir(folder);
    BenchGoals goals;
    if (ours >= peer)
        goals.check("Config::ParseFile / getline into std::map", parsed / read, 5);
    else
        goals.broken("Config::ParseFile / getline into std::map");
    return goals.exitCode();
}
