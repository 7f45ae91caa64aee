/*
 * Implements the sample arithmetic that the recipes share, from random numbers and filters to
 * mixing, levels, trimming, rate change and a small reverb. The buffer functions keep nothing
 * between calls, while Rng, Svf and OnePole carry state, so each stream needs its own filter
 * object. Samples may pass 1.0 while layers add up, and normalise brings them to a chosen peak.
 */
#include "dsp.hpp"

#include <algorithm>
#include <array>

namespace soundgen {

std::uint64_t Rng::next() {
  // splitmix64: tiny, fast, good enough for noise.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Svf::set(double cutoffHz, double q) {
  // tan grows without bound as the cutoff nears half the rate, so it stops at 0.48 * 22050 = 10584
  // Hz. ic1_ and ic2_ are left alone, which lets a caller retune in mid-sound.
  const double fc = std::clamp(cutoffHz, 10.0, 0.48 * kRate);
  g_ = std::tan(kPi * fc / kRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// Each call advances the filter by one sample, and low, high and band all come through here, so
// use just one of them per input sample on a given object.
Svf::Out Svf::process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

// Nonzero only within one step of the wrap, where it rounds off the jump: -1 at t = 0, 0 at t =
// dt, and towards +1 as t nears 1.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double squareBlep(double phase, double step) {
  double v = phase < 0.5 ? 1.0 : -1.0;
  v += polyBlep(phase, step);
  double shifted = phase + 0.5;
  if (shifted >= 1.0) shifted -= 1.0;
  v -= polyBlep(shifted, step);
  return v;
}

void mixAt(Samples& dst, const Samples& src, double atSeconds, double gain) {
  const std::size_t start = frames(std::max(0.0, atSeconds));
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

void mixWrapped(Samples& loop, const Samples& src, std::size_t atFrame, double gain) {
  // Also keeps the modulo below from dividing by zero. In a loop of 100 frames, a 30-frame sound
  // at 90 lands on 90 to 99 and then 0 to 19.
  if (loop.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i)
    loop[(atFrame + i) % loop.size()] += static_cast<float>(src[i] * gain);
}

void scale(Samples& s, double gain) {
  for (float& x : s) x = static_cast<float>(x * gain);
}

float peak(const Samples& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

void normalise(Samples& s, double peakDb) {
  const float p = peak(s);
  if (p > 0.0f) scale(s, dbToGain(peakDb) / p);
}

void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
  const std::size_t n = s.size();
  // At least one frame, so the first sample is multiplied by zero even for a fade of 0 s; min
  // covers buffers shorter than the fade.
  const std::size_t fin = std::min(n, std::max<std::size_t>(1, frames(inSeconds)));
  const std::size_t fout = std::min(n, std::max<std::size_t>(1, frames(outSeconds)));
  for (std::size_t i = 0; i < fin; ++i) s[i] *= static_cast<float>(i) / fin;
  // The last sample lands exactly on zero.
  for (std::size_t i = 0; i < fout; ++i) s[n - 1 - i] *= static_cast<float>(i) / fout;
}

void removeDc(Samples& s) {
  OnePole hp;
  hp.set(25.0);
  for (float& x : s) x = hp.high(x);
}

void softClip(Samples& s, double drive) {
  // Dividing by tanh(drive) maps 1.0 to 1.0, so drive must not be 0. With drive 2, 0.5 becomes
  // about 0.79.
  const double norm = std::tanh(drive);
  for (float& x : s) x = static_cast<float>(std::tanh(drive * x) / norm);
}

void trimSilence(Samples& s, float threshold, double padSeconds) {
  const auto loud = [&](float x) { return std::abs(x) >= threshold; };
  const auto first = std::find_if(s.begin(), s.end(), loud);
  if (first == s.end()) return;
  // base() gives the position one past the last loud sample, so the range end is exclusive.
  const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
  const std::size_t pad = frames(padSeconds);
  const std::size_t from = static_cast<std::size_t>(first - s.begin());
  const std::size_t to = static_cast<std::size_t>(last - s.begin());
  const std::size_t begin = from > pad ? from - pad : 0;
  const std::size_t end = std::min(s.size(), to + pad);
  s = Samples(s.begin() + static_cast<std::ptrdiff_t>(begin), s.begin() + static_cast<std::ptrdiff_t>(end));
}

void trimTail(Samples& s, double belowPeakDb, double padSeconds) {
  // belowPeakDb is meant to be negative: -40 with a peak of 0.8 gives 0.008. An all-zero buffer
  // gives threshold 0, which its samples meet, so nothing is cut.
  const auto threshold = static_cast<float>(peak(s) * dbToGain(belowPeakDb));
  const auto last = std::find_if(s.rbegin(), s.rend(), [&](float x) { return std::abs(x) >= threshold; }).base();
  const std::size_t keep = std::min(s.size(), static_cast<std::size_t>(last - s.begin()) + frames(padSeconds));
  s.resize(keep);
}

Samples resample(const Samples& in, int fromRate, int toRate) {
  if (fromRate == toRate || in.empty()) return in;
  Samples src = in;
  if (toRate < fromRate) {
    // Two passes of a steep-ish low-pass keep the folded-back hiss down.
    for (int pass = 0; pass < 2; ++pass) {
      Svf lp;
      // Svf assumes kRate, so the cutoff is rescaled: from 44100 to 22050 it is set to about 4961
      // Hz, which acts as 9922 Hz on this data.
      lp.set(0.45 * toRate * static_cast<double>(kRate) / fromRate, 0.707);
      for (float& x : src) x = lp.low(x);
    }
  }
  const double ratio = static_cast<double>(fromRate) / toRate;
  const auto n = static_cast<std::size_t>(static_cast<double>(src.size()) / ratio);
  Samples out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double pos = static_cast<double>(i) * ratio;
    const auto j = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(j);
    const float a = src[j];
    const float b = j + 1 < src.size() ? src[j + 1] : a;
    out[i] = static_cast<float>(a + (b - a) * frac);
  }
  return out;
}

Samples room(const Samples& dry, double size, double decaySeconds, double wet) {
  constexpr std::array<int, 4> kCombs{557, 593, 641, 677};
  constexpr std::array<int, 2> kAllPasses{113, 37};
  Samples out(dry.size() + frames(decaySeconds), 0.0f);
  Samples in = dry;
  // Zeros after the dry sound give the combs time to ring out.
  in.resize(out.size(), 0.0f);
  for (int base : kCombs) {
    const auto delay = static_cast<std::size_t>(std::max(1.0, base * size));
    // Feedback that falls by 60 dB over decaySeconds: with delay 557 and 0.5 s it is about 0.705
    // per pass, and some 19.8 passes bring 0.001. damp makes the high end fade sooner.
    const double fb = std::pow(10.0, -3.0 * static_cast<double>(delay) / (decaySeconds * kRate));
    std::vector<float> line(delay, 0.0f);
    OnePole damp;
    damp.set(4000.0);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const float y = line[pos];
      line[pos] = static_cast<float>(in[i] + fb * damp.low(y));
      pos = (pos + 1) % delay;
      out[i] += y * 0.25f;
    }
  }
  for (int delay : kAllPasses) {
    std::vector<float> line(static_cast<std::size_t>(delay), 0.0f);
    std::size_t pos = 0;
    for (float& x : out) {
      const float buffered = line[pos];
      const float y = -0.5f * x + buffered;
      line[pos] = x + 0.5f * buffered;
      pos = (pos + 1) % line.size();
      x = y;
    }
  }
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(in[i] + wet * out[i]);
  return out;
}

}  // namespace soundgen
