// GetInt of names that have their typed copy, against a bare std::map::find
// of the same names, in turns.

#include "bench/support/BenchTimer.h"
#include "bench/support/BenchGoal.h"
#include "framework/config/Config.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

int main()
{
    constexpr int kNames = 500;
    constexpr int kPasses = 2000;
    Tarnel::Config store;
    std::map<std::string, int> peer;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        names.push_back("Section" + std::to_string(i % 7) + ".Key" + std::to_string(i));
        store.Insert(names.back(), std::to_string(i));
        store.GetInt(names.back(), 0);
        peer[names.back()] = i;
    }

    long long sinkOurs = 0, sinkPeer = 0;
    const double lookups = double(kNames) * kPasses;
    std::vector<double> ratios;
    for (int run = 0; run < kBenchRuns; ++run) {
        const double ours = bestSeconds(3, [&] {
            for (int pass = 0; pass < kPasses; ++pass)
                for (const std::string& name : names)
                    sinkOurs += store.GetInt(name, 0);
        });
        const double bare = bestSeconds(3, [&] {
            for (int pass = 0; pass < kPasses; ++pass)
                for (const std::string& name : names)
                    sinkPeer += peer.find(name)->second;
        });
        std::printf("run %d: GetInt %.1f ns/lookup, std::map::find %.1f ns/lookup\n", run + 1, ours / lookups * 1e9,
                    bare / lookups * 1e9);
        ratios.push_back(ours / bare);
    }
    BenchGoals goals;
    goals.checkRuns("Config::GetInt, 500 names / std::map::find", ratios, 2.0);
    return sinkOurs == sinkPeer ? goals.exitCode() : 1;
}
