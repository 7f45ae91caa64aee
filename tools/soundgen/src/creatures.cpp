/*
 * Builds the zombie sounds in layers: a synthetic voice set up by throat, mixed with noise and
 * thumps. Each sound function fills a VoiceShape, gives it pitch, vowel and amplitude curves over
 * time, renders it, and normalises the voice alone to -3 dB so the other layers keep a fixed
 * balance against it. throat draws the voice's seed first and the noise layers draw from the same
 * Rng after it, so changing that order changes the output.
 */
#include "creatures.hpp"

#include "blocks.hpp"
#include "formant_voice.hpp"

namespace soundgen {
namespace {

VoiceShape throat(const Creature& c, Rng& rng, double seconds) {
  VoiceShape v;
  v.seconds = seconds;
  v.formantScale = c.formantScale;
  v.breath = c.rasp;
  v.roughness = c.roughness;
  v.jitter = 0.02 + 0.03 * c.roughness;
  v.vibratoHz = 4.0;
  v.vibratoDepth = 0.02;
  v.seed = rng.next();
  return v;
}

}  // namespace

Samples zombieRespawn(const Creature& c, Rng& rng) {
  const double len = 2.0;
  VoiceShape v = throat(c, rng, len);
  // Starts low and choked, swells into a roar, then settles.
  v.pitch = [&c](double t) {
    const double x = t / 2.0;
    // The curve is in multiples of f0: for kWarZombie it runs from 46.4 Hz up to 92.8 at 1.1 s,
    // then down to 52.2.
    return c.f0 * (x < 0.55 ? glide(0.8, c.shriek, x / 0.55) : glide(c.shriek, 0.9, (x - 0.55) / 0.45));
  };
  v.vowel = [](double t) {
    const double x = t / 2.0;
    return x < 0.5 ? mix(vowel::kU, vowel::kA, x * 2.0) : mix(vowel::kA, vowel::kUh, (x - 0.5) * 2.0);
  };
  v.amplitude = [](double t) { return swell(t, 0.0, 2.2) * (0.7 + 0.3 * std::sin(kTwoPi * 3.0 * t)); };
  Samples out = renderVoice(v);
  normalise(out, -3.0);
  // Earth giving way underneath: a low rumble and clods falling.
  mixAt(out, noiseBurst(rng, len, 30, 300, 0.3, 0.8), 0.0, 0.5);
  mixAt(out, crackle(rng, 1.6, 40, 0.8, 300, 1500), 0.1, 0.35);
  return out;
}

Samples zombieAttack(const Creature& c, Rng& rng) {
  const double len = 0.75;
  VoiceShape v = throat(c, rng, len);
  v.breath = std::min(0.85, c.rasp + 0.15);  // snarls are mostly air
  v.pitch = [&c, len](double t) {
    const double x = t / len;
    return c.f0 * (x < 0.3 ? glide(1.0, c.shriek * 1.15, x / 0.3) : glide(c.shriek * 1.15, 0.8, (x - 0.3) / 0.7));
  };
  v.vowel = [len](double t) { return mix(vowel::kEr, vowel::kA, clamp01(t / (0.3 * len))); };
  v.amplitude = [](double t) { return hit(t, 0.06, 0.22); };
  Samples out = renderVoice(v);
  normalise(out, -3.0);
  mixAt(out, whoosh(rng, 0.3, 500, 2400, 700, 1.3), 0.12, 0.6);
  return out;
}

Samples zombieGut(const Creature& c, Rng& rng) {
  const double len = 0.42;
  VoiceShape v = throat(c, rng, len);
  v.pitch = [&c, len](double t) { return c.f0 * glide(1.5, 0.85, t / len); };
  v.vowel = [len](double t) { return mix(vowel::kUh, vowel::kU, t / len); };
  v.amplitude = [](double t) { return hit(t, 0.015, 0.09); };
  // Starts empty; mixAt grows it to fit the layers.
  Samples out;
  // The blow lands first, the air is knocked out right after.
  mixAt(out, thump(0.25, 140, 60, 0.02, 0.05), 0.0, 0.8);
  mixAt(out, noiseBurst(rng, 0.15, 100, 2500, 0.001, 0.025), 0.0, 0.5);
  Samples grunt = renderVoice(v);
  normalise(grunt, -3.0);
  mixAt(out, grunt, 0.03, 1.0);
  return out;
}

Samples zombieDead(const Creature& c, Rng& rng) {
  const double len = 2.1;
  VoiceShape v = throat(c, rng, len);
  // throat has already derived jitter from the creature's own roughness, so that stays as it was.
  // kWarZombie just reaches the cap, with 0.85 + 0.15.
  v.roughness = std::min(1.0, c.roughness + 0.15);
  v.pitch = [&c, len](double t) { return c.f0 * glide(c.shriek * 0.9, 0.55, t / len); };
  v.vowel = [len](double t) {
    const double x = t / len;
    return x < 0.4 ? mix(vowel::kA, vowel::kO, x / 0.4) : mix(vowel::kO, vowel::kU, (x - 0.4) / 0.6);
  };
  // Gurgling: the groan breaks up as it fades.
  v.amplitude = [len](double t) {
    // The phase is 6t plus 3t squared, so the flutter rate is its slope, 6 + 6t: 6 Hz at the start
    // and 18.6 Hz at 2.1 s.
    const double gurgle = 0.75 + 0.25 * std::sin(kTwoPi * (6.0 + 3.0 * t) * t);
    return hit(t, 0.08, 0.7) * gurgle * (1.0 - t / len);
  };
  Samples out = renderVoice(v);
  normalise(out, -3.0);
  // Last breath out, then the body hits the ground.
  mixAt(out, noiseBurst(rng, 0.6, 300, 2500, 0.15, 0.2), 1.2, 0.25);
  // Ends at 2.15 s, past the 2.1 s set for the groan, so mixAt lengthens the sound if needed.
  mixAt(out, thump(0.4, 90, 40, 0.04, 0.1), 1.75, 0.9);
  mixAt(out, noiseBurst(rng, 0.3, 50, 800, 0.002, 0.06), 1.75, 0.6);
  return out;
}

}  // namespace soundgen
