#pragma once
// A glottal-pulse source through a chain of formant resonators. Drives the zombies, the
// player's screams and grunts, and stands in for speech when no speech engine is present.
#include <cstdint>
#include <functional>

#include "dsp.hpp"

namespace soundgen {

// Formant centres of an adult male vocal tract, in Hz.
struct Vowel {
  double f1, f2, f3;
};

namespace vowel {
inline constexpr Vowel kA{730, 1090, 2440};   // "father"
inline constexpr Vowel kE{530, 1840, 2480};   // "bed"
inline constexpr Vowel kI{300, 2250, 3000};   // "see"
inline constexpr Vowel kO{570, 840, 2410};    // "saw"
inline constexpr Vowel kU{320, 870, 2240};    // "boot"
inline constexpr Vowel kUh{640, 1190, 2390};  // "but"
inline constexpr Vowel kEr{490, 1350, 1690};  // "bird"
}  // namespace vowel

Vowel mix(const Vowel& a, const Vowel& b, double x);

struct VoiceShape {
  double seconds = 1.0;
  std::function<double(double t)> pitch;      // Hz
  std::function<Vowel(double t)> vowel;       // adult male formants, scaled below
  std::function<double(double t)> amplitude;  // 0..1
  double formantScale = 1.0;  // > 1: shorter tract (women, children); < 1: bigger creature
  double breath = 0.08;       // share of noise in the source; high values rasp
  double jitter = 0.01;       // random wobble of each period, as a fraction
  double roughness = 0.0;     // period-doubling and flutter: the growl in a growl
  double vibratoHz = 5.0;
  double vibratoDepth = 0.0;  // fraction of the pitch
  std::uint64_t seed = 1;
};

Samples renderVoice(const VoiceShape& shape);

}  // namespace soundgen
