#pragma once
// Frame times reported as a player feels them: the mean, the median, the slow 1% and the worst.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace tvbench {

/// Sets mean_ms, median_ms, p99_ms and max_ms from the frames' times in milliseconds.
inline void FrameTimeCounters(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    double sum = 0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    const double n = static_cast<double>(ms.size());
    state.counters["mean_ms"] = sum / n;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<std::size_t>(n * 0.99))];
    state.counters["max_ms"] = ms.back();
}

}  // namespace tvbench
