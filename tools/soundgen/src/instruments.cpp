/*
 * Synthesises single notes and drum hits. The pitched voices share one pattern: for each sample
 * they advance a phase by the pitch over the sample rate, low-pass the raw wave and multiply it by
 * an envelope. Drums are noise bursts, thumps or both, and the riser is noise through a climbing
 * band-pass. Phases and filters live inside each call, so no note leaves state behind for the
 * next, apart from the draws taken from a passed generator.
 */
#include "instruments.hpp"

#include <algorithm>
#include <array>

#include "blocks.hpp"

namespace soundgen {
namespace {

// Gate with short ramps so sustained notes start and stop without clicks.
double gate(double t, double seconds, double attack, double release) {
  if (t < 0.0 || t > seconds + release) return 0.0;
  const double in = std::min(1.0, t / attack);
  // The attack stays a factor during the release, so a note shorter than its attack fades from the
  // level it reached. A brass note of 0.01 s with a 0.025 s attack is released at 0.4, not at full
  // level.
  return t <= seconds ? in : in * (1.0 - (t - seconds) / release);
}

// Detuned saws summed: the thick core of brass and strings.
double saws(std::array<double, 3>& phases, double hz, const std::array<double, 3>& detune) {
  double v = 0.0;
  for (std::size_t k = 0; k < phases.size(); ++k) {
    const double step = hz * detune[k] / kRate;
    phases[k] += step;
    // One subtraction is enough to wrap as long as the step is below 1, that is, the pitch is
    // below the sample rate.
    if (phases[k] >= 1.0) phases[k] -= 1.0;
    v += sawBlep(phases[k], step);
  }
  // Keeps the sum in the range of a single saw; the divisor has to match the array size.
  return v / 3.0;
}

}  // namespace

Samples bassNote(double hz, double seconds) {
  const double release = 0.02;
  // The extra release time gives the gate room to reach zero before the buffer ends.
  Samples out(frames(seconds + release));
  Svf lp;
  double phase = 0.0, sub = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double step = hz / kRate;
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    // The octave below needs its own counter: half of phase would wrap after only half a sine. A
    // 110 Hz note gets a 55 Hz sub.
    sub += 0.5 * step;
    if (sub >= 1.0) sub -= 1.0;
    lp.set(300 + 1500 * decay(t, 0.06), 1.1);
    const double raw = 0.7 * sawBlep(phase, step) + 0.5 * std::sin(kTwoPi * sub);
    out[i] = static_cast<float>(lp.low(static_cast<float>(raw)) * gate(t, seconds, 0.003, release));
  }
  return out;
}

Samples pluck(double hz, double seconds) {
  // No gate is used here: the length only sets how much of the decay is kept, with 0.15 s added
  // for the tail.
  Samples out(frames(seconds + 0.15));
  Svf lp;
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double step = hz / kRate;
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    lp.set(900 + 4000 * decay(t, 0.03), 0.9);
    out[i] = static_cast<float>(lp.low(static_cast<float>(squareBlep(phase, step))) * hit(t, 0.002, 0.07));
  }
  return out;
}

Samples brass(double hz, double seconds) {
  const double release = 0.08;
  Samples out(frames(seconds + release));
  Svf lp;
  // Uneven starting points keep the three saws from jumping together at the onset.
  std::array<double, 3> phases{0.0, 0.31, 0.67};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The filter opens fast then settles: the "blat" of a horn's attack.
    const double cutoff = t < 0.05 ? glide(500, 3800, t / 0.05) : 2200 + 1600 * decay(t - 0.05, 0.12);
    // Both branches give 3800 Hz at 0.05 s (2200 + 1600), so the cutoff does not jump where they
    // meet.
    lp.set(cutoff, 0.8);
    // At 440 Hz the outer saws run at 438.24 and 441.76 Hz, which beats slowly against the middle
    // one.
    const double v = saws(phases, hz, {0.996, 1.0, 1.004});
    out[i] = static_cast<float>(lp.low(static_cast<float>(v)) * gate(t, seconds, 0.025, release));
  }
  return out;
}

Samples lead(double hz, double seconds) {
  const double release = 0.06;
  Samples out(frames(seconds + release));
  Svf lp;
  lp.set(4200, 0.7);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Vibrato comes in only on held notes, as a player would do it.
    const double vib = 1.0 + 0.006 * clamp01((t - 0.2) / 0.2) * std::sin(kTwoPi * 5.5 * t);
    // Vibrato bends the step rather than the phase, so the wave stays continuous. At 440 Hz it
    // swings by 2.64 Hz either way once fully in, from 0.4 s on.
    const double step = hz * vib / kRate;
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    const double v = 0.6 * squareBlep(phase, step) + 0.4 * sawBlep(phase, step);
    out[i] = static_cast<float>(lp.low(static_cast<float>(v)) * gate(t, seconds, 0.01, release));
  }
  return out;
}

Samples tremoloStrings(double hz, double seconds, double pulseHz) {
  const double release = 0.05;
  Samples out(frames(seconds + release));
  Svf lp;
  lp.set(1800, 0.7);
  std::array<double, 3> phases{0.0, 0.5, 0.25};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Falls back to zero on every whole pulse: at 8 Hz that is each 125 ms, with the peaks halfway
    // between.
    const double chop = 0.5 - 0.5 * std::cos(kTwoPi * pulseHz * t);  // starts at silence
    const double v = saws(phases, hz, {0.993, 1.0, 1.007});
    out[i] = static_cast<float>(lp.low(static_cast<float>(v)) * chop * gate(t, seconds, 0.01, release));
  }
  return out;
}

Samples kick() { return thump(0.3, 160, 48, 0.03, 0.12); }

Samples snare(Rng& rng) {
  Samples out = noiseBurst(rng, 0.22, 1500, 8500, 0.001, 0.06);
  mixAt(out, thump(0.15, 240, 180, 0.02, 0.05), 0.0, 0.6);
  return out;
}

// Open and closed share one band and attack and differ only in length and decay.
Samples hat(Rng& rng, bool open) { return noiseBurst(rng, open ? 0.3 : 0.06, 7000, 11000, 0.0005, open ? 0.08 : 0.014); }

Samples crash(Rng& rng) { return noiseBurst(rng, 1.8, 3500, 11000, 0.001, 0.55); }

Samples riser(Rng& rng, double seconds) {
  Samples out(frames(seconds));
  Svf bp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Pitch, swell and closing ramp all follow x, so they stretch with the length: in a 2 s riser
    // the ramp takes the last 60 ms.
    const double x = timeOf(i) / seconds;
    bp.set(glide(400, 6000, x), 2.0);
    // Cut off just before the downbeat it leads into, with a short ramp rather than a step.
    out[i] = static_cast<float>(bp.band(static_cast<float>(rng.bipolar())) * x * x * std::min(1.0, (1.0 - x) / 0.03));
  }
  return out;
}

}  // namespace soundgen
