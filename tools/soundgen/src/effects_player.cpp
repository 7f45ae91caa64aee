/*
 * Builds the sounds of the player's body by layering short synthesised parts into one buffer, each
 * mixed in at a start time in seconds with its own gain. Both footstep effects use the same
 * heel-and-toe builder, the punch shapes its roar with a random level curve, and the two voiced
 * effects render a voice first and lay air noise and a landing over it. Randomness comes from the
 * caller's generator, so the order of statements decides which draws each layer gets: swapping two
 * noisy layers changes the sound even with the same seed.
 */
#include <algorithm>

#include "blocks.hpp"
#include "effects.hpp"
#include "formant_voice.hpp"

namespace soundgen {
namespace {

// Heel then toe on packed earth: a dull thud with a little grit.
Samples earthStep(Rng& rng, double weight, double sharpness) {
  Samples out;
  for (int part = 0; part < 2; ++part) {
    // Higher sharpness brings the toe closer to the heel: at 1.6 it lands after about 41 ms
    // instead of 65 ms.
    const double at = part == 0 ? 0.0 : 0.065 / sharpness;
    const double g = part == 0 ? 1.0 : 0.55;
    mixAt(out, thump(0.15, 115, 55, 0.02, 0.035 / sharpness), at, 0.8 * g * weight);
    mixAt(out, noiseBurst(rng, 0.2, 60, 700 * sharpness, 0.003, 0.04 / sharpness), at, 0.8 * g * weight);
    // Weight scales the two thud layers above but not the grit, so a lighter step keeps its full
    // crunch.
    mixAt(out, noiseBurst(rng, 0.15, 1500, 5000, 0.005, 0.025), at, 0.12 * g);
    mixAt(out, crackle(rng, 0.12, 350, 0.04, 1500, 4000), at, 0.3 * g);
  }
  return out;
}

// Slow random level wobble for flames.
Samples flicker(Rng& rng, double seconds) {
  Samples out(frames(seconds));
  Svf lp;
  lp.set(14.0, 0.7);
  // Little of the noise is left below 14 Hz, hence the factor of 15. The floor of 0.1 stops a deep
  // swing from silencing the flames or turning the gain negative, which would flip the signal.
  for (float& x : out) x = static_cast<float>(std::max(0.1, 0.65 + 15.0 * lp.low(static_cast<float>(rng.bipolar()))));
  return out;
}

void multiply(Samples& s, const Samples& by) {
  // Stops at the shorter buffer, so samples of s past the end of by keep their level.
  for (std::size_t i = 0; i < s.size() && i < by.size(); ++i) s[i] *= by[i];
}

}  // namespace

Samples walkStep(Rng& rng) { return earthStep(rng, 1.0, 1.0); }

Samples runSteps(Rng& rng) {
  Samples out;
  mixAt(out, earthStep(rng, 1.0, 1.6), 0.0, 1.0);
  mixAt(out, earthStep(rng, 0.9, 1.6), 0.28, 1.0);
  return out;
}

Samples firePunch(Rng& rng) {
  const double impact = 0.3;
  Samples out;
  mixAt(out, whoosh(rng, 0.34, 250, 1800, 500, 1.4), 0.0, 0.8);
  // Flames roar along the swing and burst where the fist lands.
  Samples roar = closingNoise(rng, 1.3, 2500, 250, 0.25, 0.35);
  // The curve is as long as the 1.3 s asked of the roar; a shorter one would leave the end without
  // flicker.
  multiply(roar, flicker(rng, 1.3));
  mixAt(out, roar, 0.05, 0.6);
  mixAt(out, thump(0.5, 150, 45, 0.03, 0.12), impact, 1.3);
  mixAt(out, noiseBurst(rng, 0.3, 80, 3000, 0.001, 0.05), impact, 0.9);
  mixAt(out, noiseBurst(rng, 0.03, 2000, 9000, 0.0004, 0.004), impact, 0.5);
  mixAt(out, crackle(rng, 0.9, 70, 0.35, 1500, 5500), impact, 0.45);
  // Clipping follows the last layer so that they are all driven as one sound, and comes before the
  // room so that the reverb itself is not distorted.
  softClip(out, 2.0);
  return room(out, 0.8, 0.5, 0.12);
}

Samples powerFizzle(Rng& rng) {
  const double len = 0.8;
  Samples out(frames(len), 0.0f);
  double phase = 0.0, modPhase = 0.0;
  bool gate = true;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i);
    // Charges up for a quarter second, then the power drains away.
    const double f = t < 0.25 ? glide(180, 520, t / 0.25) : glide(520, 80, clamp01((t - 0.25) / 0.45));
    // Both phases are summed step by step, because computing them as f * t would make the wave
    // jump about while f glides. The modulator keeps to 1.5 times the carrier, so the timbre
    // follows the pitch.
    modPhase += f * 1.5 / kRate;
    phase += f / kRate;
    const double index = t < 0.25 ? 1.5 : 1.5 + 4.0 * (t - 0.25);
    // The gate is redrawn every 220 samples, and its chance of closing grows from 0 at 0.25 s to
    // 0.35 at 0.8 s; at 0.525 s it is 0.175. A closed gate leaves a quarter of the level.
    if (t > 0.25 && i % 220 == 0) gate = rng.uniform() > 0.35 * (t - 0.25) / 0.55;  // sputters
    const double env = t < 0.25 ? t / 0.25 : decay(t - 0.25, 0.18);
    out[i] = static_cast<float>(std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase)) * env * (gate ? 1.0 : 0.25));
  }
  Samples hiss = noiseBurst(rng, 0.55, 3000, 10000, 0.01, 0.16);
  mixAt(out, hiss, 0.24, 0.45);
  mixAt(out, noiseBurst(rng, 0.15, 300, 2000, 0.005, 0.05), 0.25, 0.5);  // the puff it ends in
  return out;
}

Samples playerFall(Rng& rng) {
  const double scream = 1.1, land = 1.15;
  VoiceShape v;
  v.seconds = scream;
  v.pitch = [scream](double t) { return glide(390, 230, t / scream); };
  v.vowel = [scream](double t) { return mix(vowel::kA, vowel::kUh, t / scream); };
  v.amplitude = [](double t) { return hit(t, 0.06, 0.9); };
  v.breath = 0.18;
  v.jitter = 0.02;
  v.vibratoHz = 6.0;
  v.vibratoDepth = 0.03;
  // Ties the voice to the clip's own random stream; without it the shape would keep its default
  // seed of 1.
  v.seed = rng.next();
  Samples out = renderVoice(v);
  // Levelled before the other layers go in, so their gains are set against a known voice peak.
  normalise(out, -3.0);
  // Wind picks up as the fall speeds up.
  Samples wind(frames(land), 0.0f);
  Svf bp;
  for (std::size_t i = 0; i < wind.size(); ++i) {
    const double x = timeOf(i) / land;
    bp.set(glide(350, 1500, x), 1.2);
    // Squaring x holds the wind back: halfway through the fall it has a quarter of its final
    // level.
    wind[i] = static_cast<float>(bp.band(static_cast<float>(rng.bipolar())) * x * x);
  }
  mixAt(out, wind, 0.0, 0.5);
  // The scream stops at 1.1 s, which leaves 50 ms of wind alone before the ground.
  mixAt(out, thump(0.5, 95, 38, 0.04, 0.13), land, 0.7);
  mixAt(out, noiseBurst(rng, 0.4, 40, 600, 0.002, 0.08), land, 0.6);
  mixAt(out, crackle(rng, 0.3, 150, 0.1, 800, 3000), land, 0.35);
  return room(out, 0.8, 0.4, 0.08);
}

Samples thrownBack(Rng& rng) {
  VoiceShape v;
  v.seconds = 0.3;
  v.pitch = [](double t) { return glide(155, 95, t / 0.3); };
  v.vowel = [](double t) { return mix(vowel::kUh, vowel::kU, t / 0.3); };
  v.amplitude = [](double t) { return hit(t, 0.015, 0.1); };
  v.breath = 0.25;
  v.jitter = 0.03;
  v.roughness = 0.2;
  v.seed = rng.next();
  Samples out = renderVoice(v);
  normalise(out, -4.0);
  mixAt(out, whoosh(rng, 0.45, 1500, 900, 250, 1.2), 0.05, 0.55);
  // The grunt is over by 0.3 s and the whoosh, 0.45 s long from 0.05 s, runs out at 0.5 s, just as
  // the body lands. Move one of these times and the others have to follow.
  mixAt(out, thump(0.35, 105, 50, 0.03, 0.08), 0.5, 1.0);
  mixAt(out, noiseBurst(rng, 0.25, 60, 900, 0.002, 0.05), 0.5, 0.8);
  mixAt(out, crackle(rng, 0.2, 200, 0.08, 1000, 3500), 0.5, 0.3);
  return out;
}

}  // namespace soundgen
