#pragma once
// Background loops. Their length is a whole number of bars and every note's tail wraps
// round to the start, so the game can loop them with no seam and no fade.
#include "dsp.hpp"

namespace soundgen {

Samples hurryUpLoop(Rng& rng);  // tense, fast, pulsing: time is running out
Samples winningLoop(Rng& rng);  // bright and triumphant

}  // namespace soundgen
