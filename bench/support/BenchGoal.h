#pragma once
// One line per measured path, in the form bench/run-all.sh gathers into its
// table: "goal: <path> | <ratio> | <goal> | <pass|FAIL>". A benchmark exits
// with the combined result, so a missed goal fails the program.

#include <cstdio>

class BenchGoals {
public:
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
