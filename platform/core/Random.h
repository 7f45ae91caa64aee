#pragma once
#include <cstdint>

namespace tv {

/// The process's one seeded generator (seeded from --seed; tests seed it per case).
namespace Random {
void Seed(std::uint64_t seed);
/// Uniform in [min, max); min when min == max; with min > max, uniform in (max, min].
int Range(int min, int max);
/// Uniform in [min, max], both bounds included; swapped when reversed.
float Range(float min, float max);
/// Uniform in [0, 1].
float Value();
}  // namespace Random

}  // namespace tv
