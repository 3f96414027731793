#pragma once
// Best-of-N timing: the fastest run is the one least disturbed by the rest
// of the machine, for our code and its peer alike.

#include <algorithm>
#include <chrono>

template <typename Work>
double bestSeconds(int runs, Work&& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
