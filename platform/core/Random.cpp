#include "platform/core/Random.h"

#include <random>

namespace tv::Random {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(20261223u);
    return engine;
}
}  // namespace

void Seed(std::uint64_t seed) { Engine().seed(seed); }

// Own range arithmetic rather than std distributions, whose output differs between
// standard libraries: a seed must replay the same game everywhere.
int Range(int min, int max) {
    if (min == max) return min;
    if (min > max) {
        // (max, min]: shift the half-open interval up by one.
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
        return static_cast<int>(max + 1 + static_cast<std::int64_t>(Engine()() % span));
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Engine()() % span));
}

float Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Range(float min, float max) {
    if (min > max) std::swap(min, max);
    float v = min + (max - min) * Value();
    return v > max ? max : v;
}

}  // namespace tv::Random
