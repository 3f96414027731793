#pragma once
// Random numbers that are the same for a seed on every machine: the 64-bit
// Mersenne Twister's output is fixed by the C++ standard, and the shaping
// into ranges is done here rather than by the library's distributions,
// whose results are left to each library.

#include <cstdint>
#include <random>

namespace samplesurvey {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    // Uniform in [low, high).
    double uniform(double low, double high)
    {
        const double unit = double(engine_() >> 11) * (1.0 / 9007199254740992.0);
        return low + (high - low) * unit;
    }
    // Uniform in [0, count).
    int below(int count) { return count <= 1 ? 0 : int(engine_() % std::uint64_t(count)); }
    bool chance(double probability) { return uniform(0, 1) < probability; }

private:
    std::mt19937_64 engine_;
};

}  // namespace samplesurvey
