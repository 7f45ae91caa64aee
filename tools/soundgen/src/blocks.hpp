#pragma once
// Building blocks the effect recipes are assembled from.
#include <initializer_list>

#include "dsp.hpp"

namespace soundgen {

// Sine whose pitch drops from `fromHz` to `toHz` (time constant `sweepTau`) while it
// decays with `tau`: kicks, body thuds, the low end of blasts.
Samples thump(double seconds, double fromHz, double toHz, double sweepTau, double tau);

// White noise through a high-pass at `lowHz` and a low-pass at `highHz`, shaped by `hit`.
Samples noiseBurst(Rng& rng, double seconds, double lowHz, double highHz, double attack, double tau);

// Noise whose low-pass closes from `fromHz` to `toHz` over the sound: a blast that
// loses its top end as it travels.
Samples closingNoise(Rng& rng, double seconds, double fromHz, double toHz, double attack, double tau);

// A sharp resonant tick: small metal parts, switches, latches.
Samples click(Rng& rng, double freqHz, double q, double tau, double seconds = 0.06);

// Band-passed noise whose centre glides from -> peak -> to under a swell envelope.
Samples whoosh(Rng& rng, double seconds, double fromHz, double peakHz, double toHz, double q);

// Sparse random ticks between lowHz and highHz; density falls off with `densityTau`.
Samples crackle(Rng& rng, double seconds, double perSecond, double densityTau, double lowHz, double highHz);

// Struck object as decaying inharmonic partials.
struct Partial {
  double freqHz, gain, tau;
};
Samples modal(double seconds, std::initializer_list<Partial> partials, double attack = 0.001);

// Soft bell: a sine with a couple of quiet overtones and a gentle attack.
Samples chime(double freqHz, double seconds, double tau, double attack = 0.004);

}  // namespace soundgen
