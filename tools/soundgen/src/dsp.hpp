#pragma once
// Small sample-level toolkit shared by every recipe. Everything is mono float in [-1, 1]
// at kRate; the WAV writer converts at the very end.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

using Samples = std::vector<float>;

inline constexpr int kRate = 22050;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline std::size_t frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
inline double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

// Own generator rather than <random> distributions: their output is not pinned by the
// standard, and the same build must give the same bytes.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
  std::uint64_t next();
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double bipolar() { return uniform() * 2.0 - 1.0; }                        // [-1, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
  std::uint64_t state_;
};

// Topology-preserving state-variable filter: stays stable while its cutoff is swept every
// sample, which the whooshes and formants rely on.
class Svf {
public:
  struct Out { float low, band, high; };
  void set(double cutoffHz, double q);
  Out process(float x);
  float low(float x) { return process(x).low; }
  float high(float x) { return process(x).high; }
  // Unity gain at the centre frequency whatever the Q.
  float band(float x) { return process(x).band * static_cast<float>(k_); }

private:
  double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
  double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole smoother, used as a gentle tone control and for DC removal.
class OnePole {
public:
  void set(double cutoffHz) { a_ = std::exp(-kTwoPi * cutoffHz / kRate); }
  float low(float x) { y_ = static_cast<float>(x + a_ * (y_ - x)); return y_; }
  float high(float x) { return x - low(x); }

private:
  double a_ = 0.0;
  float y_ = 0.0f;
};

// Envelopes in seconds.
inline double decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }
// Linear rise over `attack`, then exponential fall with time constant `tau`.
inline double hit(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// Raised-cosine window over [start, start + length]: smooth swells with no corners.
inline double swell(double t, double start, double length) {
  if (t < start || t > start + length) return 0.0;
  return 0.5 - 0.5 * std::cos(kTwoPi * (t - start) / length);
}
inline double lerp(double a, double b, double x) { return a + (b - a) * x; }
// Exponential glide from a to b as x goes 0..1: pitch sweeps sound even this way.
inline double glide(double a, double b, double x) { return a * std::pow(b / a, x); }
inline double clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Band-limited saw and square (PolyBLEP); phase in [0, 1), step = freq / rate.
double polyBlep(double phase, double step);
inline double sawBlep(double phase, double step) { return 2.0 * phase - 1.0 - polyBlep(phase, step); }
double squareBlep(double phase, double step);

// Adds src into dst starting at `atSeconds`, growing dst as needed.
void mixAt(Samples& dst, const Samples& src, double atSeconds, double gain = 1.0);
// Adds src into a loop buffer, wrapping whatever runs past the end back to the start, so a
// note's tail rings into the next repeat instead of being cut.
void mixWrapped(Samples& loop, const Samples& src, std::size_t atFrame, double gain = 1.0);

void scale(Samples& s, double gain);
float peak(const Samples& s);
void normalise(Samples& s, double peakDb);
// Short linear fades so one-shots never start or stop on a step.
void fadeEdges(Samples& s, double inSeconds, double outSeconds);
void removeDc(Samples& s);
void softClip(Samples& s, double drive);
// Drops leading and trailing stretches quieter than `threshold`, keeping `padSeconds`.
void trimSilence(Samples& s, float threshold, double padSeconds);
// Drops the tail once it has fallen below `belowPeakDb` under the peak: room tails and
// long decays leave seconds of inaudible hiss otherwise.
void trimTail(Samples& s, double belowPeakDb, double padSeconds);
// Linear-interpolated rate change with a pre-filter when shrinking; voices come in at
// whatever rate the speech engine picked.
Samples resample(const Samples& in, int fromRate, int toRate);
// Sum of a few feedback combs and an all-pass: a small room to glue impacts together.
Samples room(const Samples& dry, double size, double decaySeconds, double wet);

}  // namespace soundgen
