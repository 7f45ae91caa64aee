/*
 * Renders short synthetic sounds sample by sample at kRate, as sines or filtered noise multiplied
 * by an envelope. The builders keep nothing between calls, but the noise ones draw from the
 * caller's Rng, so the order of calls decides the output. crackle builds on click and mixAt, and
 * chime is a preset of modal. No peak level is enforced, so a caller that needs one has to scale
 * the result.
 */
#include "blocks.hpp"

#include <algorithm>

namespace soundgen {
namespace {

// Every block ends on silence, even when its decay is cut short, or the cut clicks.
double endTaper(double t, double seconds) { return std::min(1.0, (seconds - t) / 0.01); }

}  // namespace

Samples thump(double seconds, double fromHz, double toHz, double sweepTau, double tau) {
  Samples out(frames(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    const double f = toHz + (fromHz - toHz) * std::exp(-t / sweepTau);
    // Phase is summed step by step because the pitch moves; multiplying the current f by t would
    // bend the sweep. With 140 to 60 Hz and sweepTau 0.02, f is about 89 Hz at t = 0.02.
    phase += f / kRate;
    out[i] = static_cast<float>(std::sin(kTwoPi * phase) * hit(t, 0.002, tau) * endTaper(t, seconds));
  }
  return out;
}

Samples noiseBurst(Rng& rng, double seconds, double lowHz, double highHz, double attack, double tau) {
  Samples out(frames(seconds));
  Svf hp, lp;
  hp.set(lowHz, 0.707);
  lp.set(highHz, 0.707);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float x = lp.low(hp.high(static_cast<float>(rng.bipolar())));
    out[i] = static_cast<float>(x * hit(timeOf(i), attack, tau) * endTaper(timeOf(i), seconds));
  }
  return out;
}

Samples closingNoise(Rng& rng, double seconds, double fromHz, double toHz, double attack, double tau) {
  Samples out(frames(seconds));
  Svf lp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // The filter keeps its state while the cutoff moves. glide works on the ratio toHz / fromHz,
    // so both must be above zero.
    lp.set(glide(fromHz, toHz, clamp01(t / seconds)), 0.8);
    out[i] = static_cast<float>(lp.low(static_cast<float>(rng.bipolar())) * hit(t, attack, tau) * endTaper(t, seconds));
  }
  return out;
}

Samples click(Rng& rng, double freqHz, double q, double tau, double seconds) {
  Samples out(frames(seconds));
  Svf bp;
  bp.set(freqHz, q);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // A couple of milliseconds of noise excites the resonance like a strike would.
    const double strike = t < 0.0015 ? rng.bipolar() * 4.0 : rng.bipolar() * 0.05;
    out[i] = static_cast<float>(bp.band(static_cast<float>(strike)) * decay(t, tau) * endTaper(t, seconds));
  }
  return out;
}

Samples whoosh(Rng& rng, double seconds, double fromHz, double peakHz, double toHz, double q) {
  Samples out(frames(seconds));
  Svf bp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = timeOf(i) / seconds;
    const double centre = x < 0.5 ? glide(fromHz, peakHz, x * 2.0) : glide(peakHz, toHz, (x - 0.5) * 2.0);
    bp.set(centre, q);
    // Peak loudness a little past the middle, when the air moves fastest.
    const double env = std::pow(std::sin(kPi * std::pow(x, 0.8)), 2.0);
    // env falls to zero at both ends by itself, so endTaper is not needed here.
    out[i] = static_cast<float>(bp.band(static_cast<float>(rng.bipolar())) * env);
  }
  return out;
}

Samples crackle(Rng& rng, double seconds, double perSecond, double densityTau, double lowHz, double highHz) {
  Samples out(frames(seconds), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Turns a rate per second into a chance per sample: 40 per second gives 40 / 22050, about
    // 0.0018, at t = 0.
    if (rng.uniform() < perSecond * decay(t, densityTau) / kRate) {
      const Samples tick = click(rng, rng.range(lowHz, highHz), rng.range(2.0, 6.0), rng.range(0.002, 0.008), 0.03);
      mixAt(out, tick, t, rng.range(0.2, 1.0));
    }
  }
  // A tick of 0.03 s that starts near the end makes mixAt grow the buffer; this cuts it back to
  // the requested length.
  out.resize(frames(seconds));
  return out;
}

Samples modal(double seconds, std::initializer_list<Partial> partials, double attack) {
  Samples out(frames(seconds), 0.0f);
  for (const Partial& p : partials) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = timeOf(i);
      out[i] += static_cast<float>(p.gain * std::sin(kTwoPi * p.freqHz * t) * hit(t, attack, p.tau) * endTaper(t, seconds));
    }
  }
  return out;
}

Samples chime(double freqHz, double seconds, double tau, double attack) {
  return modal(seconds, {{freqHz, 1.0, tau}, {freqHz * 2.0, 0.25, tau * 0.5}, {freqHz * 3.01, 0.1, tau * 0.3}}, attack);
}

}  // namespace soundgen
