#include "formant_voice.hpp"

#include <algorithm>
#include <array>

namespace soundgen {

Vowel mix(const Vowel& a, const Vowel& b, double x) {
  return {lerp(a.f1, b.f1, x), lerp(a.f2, b.f2, x), lerp(a.f3, b.f3, x)};
}

namespace {

// Rosenberg glottal pulse: slow opening, quicker closing, then closed.
double glottis(double phase) {
  constexpr double kOpen = 0.42, kClose = 0.18;
  if (phase < kOpen) return 0.5 * (1.0 - std::cos(kPi * phase / kOpen));
  if (phase < kOpen + kClose) return std::cos(0.5 * kPi * (phase - kOpen) / kClose);
  return 0.0;
}

}  // namespace

Samples renderVoice(const VoiceShape& v) {
  const std::size_t n = frames(v.seconds);
  Samples out(n, 0.0f);
  Rng rng(v.seed);
  std::array<Svf, 4> formants;
  OnePole breathTone;
  breathTone.set(3000.0);
  Svf flutter;  // slow random drift for the growl's flutter
  flutter.set(18.0, 0.7);

  double phase = 0.0, prevGlottis = 0.0;
  double periodScale = 1.0, pulseGain = 1.0;
  int pulseIndex = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    const double vib = 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
    const double drift = 1.0 + v.roughness * 0.6 * flutter.low(static_cast<float>(rng.bipolar()));
    const double f0 = v.pitch(t) * vib * drift / periodScale;
    phase += f0 / kRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      ++pulseIndex;
      periodScale = 1.0 + v.jitter * rng.bipolar();
      // Every other pulse weaker: a subharmonic an octave down, heard as a growl.
      const double doubling = (pulseIndex & 1) ? 1.0 - 0.8 * v.roughness : 1.0;
      pulseGain = doubling * (1.0 + 0.4 * v.roughness * rng.bipolar());
    }
    const double g = glottis(phase);
    const double excitation = (g - prevGlottis) * kRate / std::max(f0, 40.0) * 0.15 * pulseGain;
    prevGlottis = g;
    // Breath noise is loudest while the folds are open, as in a real throat.
    const double noise = breathTone.low(static_cast<float>(rng.bipolar())) * (0.35 + g);
    const double source = (1.0 - v.breath) * excitation + v.breath * 1.2 * noise;

    const Vowel vw = v.vowel(t);
    const double s = v.formantScale;
    const std::array<double, 4> centre{vw.f1 * s, vw.f2 * s, vw.f3 * s, 3500.0 * s};
    constexpr std::array<double, 4> kWidth{90.0, 110.0, 160.0, 250.0};
    // In series, as in a real tract: each resonance has unity gain below it, so the
    // peaks stand well clear of the valleys and the vowel is heard.
    double y = source;
    for (std::size_t k = 0; k < formants.size(); ++k) {
      formants[k].set(centre[k], centre[k] / (kWidth[k] * s));
      y = formants[k].low(static_cast<float>(y));
    }
    // Close over the last few milliseconds in case the caller's envelope stops mid-note.
    const double taper = std::min(1.0, (v.seconds - t) / 0.02);
    out[i] = static_cast<float>(y * v.amplitude(t) * taper);
  }
  removeDc(out);
  return out;
}

}  // namespace soundgen
