// GetInt of existing names against a bare std::map::find of the same names.

#include "bench/support/BenchGoal.h"
#include "bench/support/BenchTimer.h"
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
        // The running number keeps the names distinct while seven prefixes repeat: i = 9 gives
        // Section2.Key9.
        names.push_back("Section" + std::to_string(i % 7) + ".Key" + std::to_string(i));
        store.Insert(names.back(), std::to_string(i));
        // Each name is read once before the clock starts, which keeps the cost of a first read out
        // of the timed passes.
        store.GetInt(names.back(), 0);
        peer[names.back()] = i;
    }

    long long sinkOurs = 0, sinkPeer = 0;
    const double ours = bestSeconds(5, [&] {
        for (int pass = 0; pass < kPasses; ++pass)
            for (const std::string& name : names)
                sinkOurs += store.GetInt(name, 0);
    });
    const double bare = bestSeconds(5, [&] {
        for (int pass = 0; pass < kPasses; ++pass)
            for (const std::string& name : names)
                sinkPeer += peer.find(name)->second;
    });
    // One run makes 500 x 2000 = 1,000,000 lookups, so 0.05 s prints as 50 ns each.
    const double lookups = double(kNames) * kPasses;
    std::printf("GetInt: %.1f ns/lookup, std::map::find: %.1f ns/lookup, ratio %.2f (goal <= 3)\n",
                ours / lookups * 1e9, bare / lookups * 1e9, ours / bare);
    BenchGoals goals;
    // Equal sums show that both stores returned the same values; using the sums also keeps the
    // compiler from dropping the lookups as unused work.
    if (sinkOurs == sinkPeer)
        goals.check("Config::GetInt / std::map::find", ours / bare, 3);
    else
        goals.broken("Config::GetInt / std::map::find");
    return goals.exitCode();
}
