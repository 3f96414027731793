#pragma once
// One row of a benchmark: our path against its peer (or a limit), measured
// in several runs taken in turn with the peer's, so that both see the same
// machine; the median run decides, so that one run disturbed by the rest of
// the machine neither passes nor fails the row. The row is printed as
//   path | runs | ratio | goal | met
// and the program's exit code is non-zero when any row missed its goal.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

constexpr int kBenchRuns = 3;

class BenchVerdict {
public:
    // ratios: one per run, ours / peer. Met when the median is at most goal.
    void atMost(const std::string& path, std::vector<double> ratios, double goal)
    {
        row(path, ratios, "<=", goal, median(ratios) <= goal);
    }
    // Met when the median is at least goal.
    void atLeast(const std::string& path, std::vector<double> ratios, double goal)
    {
        row(path, ratios, ">=", goal, median(ratios) >= goal);
    }
    // A row whose runs did not do their work cannot be met.
    void runFailed(const std::string& path)
    {
        std::printf("%s | a run failed | MISSED\n", path.c_str());
        std::fflush(stdout);
        missed_ = true;
    }
    int exitCode() const { return missed_ ? 1 : 0; }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }

    void row(const std::string& path, const std::vector<double>& ratios, const char* relation, double goal, bool met)
    {
        std::string runs;
        for (double ratio : ratios) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%.3f", runs.empty() ? "" : " ", ratio);
            runs += text;
        }
        std::printf("%s | runs %s | ratio %.3f | goal %s %.2f | %s\n", path.c_str(), runs.c_str(), median(ratios),
                    relation, goal, met ? "met" : "MISSED");
        std::fflush(stdout);
        missed_ = missed_ || !met;
    }

    bool missed_ = false;
};
