#pragma once
// How fast a barrel blast spins what it hits: zombies and people turn about their own vertical
// axis by these degrees every physics step while they spin.
#include <string_view>

/// Degrees per physics step for the ring "CLOSE", "MEDIUM" or "LONG"; 0 for any other text.
constexpr float SpinDegrees(std::string_view impact) {
    if (impact == "CLOSE") return 20;
    if (impact == "MEDIUM") return 10;
    if (impact == "LONG") return 5;
    return 0;
}
