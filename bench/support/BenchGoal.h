#pragma once
// One line per measured path, in the form bench/run-all.sh gathers into its
// table: "goal: <path> | <ratio> | <goal> | <pass|FAIL>". A benchmark exits
// with the combined result, so a missed goal fails the program.

#include <algorithm>
#include <cstdio>
#include <vector>

// Runs of a path and its peer, taken in turn so that both see the same
// machine.
constexpr int kBenchRuns = 3;

class BenchGoals {
public:
    // The ratios of several runs: each is printed, and the median decides,
    // so that one run disturbed by the rest of the machine neither passes
    // nor fails the path.
    bool checkRuns(const char* path, std::vector<double> ratios, double limit, bool atMost = true)
    {
        std::printf("%s: runs", path);
        for (double ratio : ratios)
            std::printf(" %.3f", ratio);
        std::printf("\n");
        if (ratios.empty()) {
            broken(path);
            return false;
        }
        std::sort(ratios.begin(), ratios.end());
        return check(path, ratios[ratios.size() / 2], limit, atMost);
    }

    // `atMost`: the ratio must not exceed `limit`; else it must reach it.
    bool check(const char* path, double ratio, double limit, bool atMost = true)
    {
        const bool pass = atMost ? ratio <= limit : ratio >= limit;
        std::printf("goal: %s | %.3f | %s %.3f | %s\n", path, ratio, atMost ? "<=" : ">=", limit,
                    pass ? "pass" : "FAIL");
        std::fflush(stdout);
        failed_ = failed_ || !pass;
        return pass;
    }

    // A measurement that could not be made counts as a missed goal.
    void broken(const char* path)
    {
        std::printf("goal: %s | - | - | FAIL\n", path);
        std::fflush(stdout);
        failed_ = true;
    }

    int exitCode() const { return failed_ ? 1 : 0; }

private:
    bool failed_ = false;
};
