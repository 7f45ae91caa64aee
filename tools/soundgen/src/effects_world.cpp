#include <algorithm>

#include "blocks.hpp"
#include "effects.hpp"

namespace soundgen {

Samples bombBlast(Rng& rng) {
  Samples core;
  mixAt(core, noiseBurst(rng, 0.08, 500, 10000, 0.0003, 0.015), 0.0, 1.2);  // shock front
  mixAt(core, thump(2.0, 100, 42, 0.12, 0.45), 0.0, 1.2);
  mixAt(core, closingNoise(rng, 3.0, 6000, 110, 0.003, 0.5), 0.0, 1.6);
  softClip(core, 3.5);
  // Rolling rumble that outlasts the flash, with a slow uneven swell.
  Samples rumble = noiseBurst(rng, 3.2, 20, 140, 0.05, 1.1);
  Svf wobble;
  wobble.set(3.0, 0.7);
  for (float& x : rumble) x *= static_cast<float>(std::max(0.2, 1.0 + 60.0 * wobble.low(static_cast<float>(rng.bipolar()))));
  mixAt(core, rumble, 0.0, 1.6);
  mixAt(core, crackle(rng, 2.8, 120, 0.8, 800, 5000), 0.15, 0.35);  // debris coming down
  return room(core, 1.3, 1.5, 0.22);
}

Samples wallBreak(Rng& rng) {
  Samples out;
  mixAt(out, thump(0.5, 130, 55, 0.04, 0.1), 0.0, 1.2);
  mixAt(out, noiseBurst(rng, 0.4, 100, 5000, 0.001, 0.06), 0.0, 1.0);
  // Planks snapping, bunched near the hit.
  for (int i = 0; i < 14; ++i) {
    const double at = 0.5 * std::pow(rng.uniform(), 1.8);
    mixAt(out, noiseBurst(rng, 0.05, rng.range(600, 1800), rng.range(2500, 6000), 0.0005, rng.range(0.008, 0.02)), at, rng.range(0.3, 0.8));
    mixAt(out, click(rng, rng.range(300, 900), 8, 0.03, 0.1), at, rng.range(0.3, 0.7));
  }
  // Bricks and chunks landing, fewer and softer as it settles.
  for (int i = 0; i < 12; ++i) {
    const double at = 0.15 + 1.5 * std::pow(rng.uniform(), 1.5);
    const double g = 0.9 - 0.4 * at;
    const double pitch = rng.range(170, 330);
    mixAt(out, thump(0.2, pitch, pitch * 0.7, 0.02, 0.04), at, g);
    mixAt(out, noiseBurst(rng, 0.12, 200, 2500, 0.0008, 0.02), at, g * 0.6);
  }
  mixAt(out, noiseBurst(rng, 2.0, 150, 3000, 0.05, 0.5), 0.05, 0.25);  // dust and rubble
  mixAt(out, crackle(rng, 2.0, 160, 0.6, 1500, 6000), 0.1, 0.3);
  return room(out, 1.0, 0.8, 0.16);
}

Samples emptyBarrel(Rng& rng) {
  // Shell modes of a steel drum; a few are doubled slightly apart because no barrel is
  // perfectly round, which gives the slow beating of a real clang.
  Samples out = modal(2.2, {{188, 1.0, 0.9},   {189.6, 0.5, 0.9}, {297, 0.6, 0.7},  {463, 0.7, 0.6},
                            {465.2, 0.3, 0.6}, {612, 0.4, 0.5},   {835, 0.45, 0.4}, {1127, 0.3, 0.3},
                            {1544, 0.25, 0.22}, {2070, 0.15, 0.15}, {2890, 0.1, 0.1}});
  mixAt(out, thump(0.9, 115, 96, 0.2, 0.35), 0.0, 0.6);  // air inside booming
  mixAt(out, noiseBurst(rng, 0.05, 800, 8000, 0.0005, 0.006), 0.0, 0.8);  // the strike
  return room(out, 0.9, 0.8, 0.15);
}

Samples buttonClick(Rng& rng) {
  Samples out;
  mixAt(out, click(rng, 2400, 5, 0.004, 0.05), 0.0, 1.0);
  mixAt(out, thump(0.04, 900, 600, 0.01, 0.006), 0.0, 0.5);
  out.resize(frames(0.08), 0.0f);
  return out;
}

Samples messageChime(Rng&) {
  Samples out;
  mixAt(out, chime(1046.5, 0.9, 0.25), 0.0, 0.8);  // C6
  mixAt(out, chime(1568.0, 0.9, 0.3), 0.13, 1.0);  // G6
  return out;
}

Samples urgentAlarm(Rng&) {
  // Two bursts of three hard beeps: square wave with its harshest highs taken off.
  Samples out(frames(1.1), 0.0f);
  for (int burst = 0; burst < 2; ++burst) {
    for (int beep = 0; beep < 3; ++beep) {
      const double at = burst * 0.55 + beep * 0.14;
      Samples b(frames(0.09));
      Svf lp;
      lp.set(3500, 0.707);
      double phase = 0.0;
      for (std::size_t i = 0; i < b.size(); ++i) {
        const double step = 1480.0 / kRate;
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
        const double t = timeOf(i);
        const double edge = std::min({1.0, t / 0.003, (0.09 - t) / 0.003});
        b[i] = static_cast<float>(lp.low(static_cast<float>(squareBlep(phase, step))) * edge);
      }
      mixAt(out, b, at, 1.0);
    }
  }
  return out;
}

Samples softChime(Rng&) {
  Samples out;
  mixAt(out, chime(1046.5, 1.0, 0.35, 0.01), 0.0, 0.7);   // C6
  mixAt(out, chime(1318.5, 1.0, 0.35, 0.01), 0.12, 0.7);  // E6
  mixAt(out, chime(1568.0, 1.0, 0.4, 0.01), 0.24, 0.8);   // G6
  return out;
}

}  // namespace soundgen
