/*
 * Builds shots, dry clicks, pump strokes and the reload by stacking noise bursts, thumps and
 * clicks in one buffer. Layers given the same start time are heard as one event, while later times
 * spell out the mechanical sequence. A layer mixed in before the soft clip or the room passes
 * through it and one mixed in after does not, so the order of statements shapes the sound.
 */
#include "blocks.hpp"
#include "effects.hpp"

namespace soundgen {

Samples pistolShot(Rng& rng) {
  Samples out;
  mixAt(out, noiseBurst(rng, 0.05, 1500, 9500, 0.0004, 0.008), 0.0, 1.6);   // muzzle crack
  mixAt(out, closingNoise(rng, 0.5, 7000, 350, 0.001, 0.05), 0.0, 1.0);     // expanding gas
  mixAt(out, thump(0.3, 200, 70, 0.02, 0.04), 0.0, 0.6);                    // chest-felt punch
  mixAt(out, click(rng, 3100, 8, 0.01), 0.035, 0.15);                       // slide cycling
  softClip(out, 2.5);
  // Joins after the clip so that the loud crack does not squash it, but still before the room.
  mixAt(out, noiseBurst(rng, 0.8, 90, 1100, 0.01, 0.22), 0.0, 0.12);        // room rumble
  return room(out, 0.7, 0.45, 0.12);
}

Samples pistolEmpty(Rng& rng) {
  Samples out;
  mixAt(out, click(rng, 3300, 10, 0.006), 0.0, 0.6);   // trigger pull
  mixAt(out, click(rng, 1200, 3, 0.003), 0.0, 0.4);
  mixAt(out, click(rng, 2500, 12, 0.012), 0.045, 1.0);  // hammer falls on nothing
  mixAt(out, noiseBurst(rng, 0.02, 2000, 8000, 0.0003, 0.002), 0.045, 0.5);
  // Fixes the length at 0.2 s, padding with silence or cutting whatever rings longer.
  out.resize(frames(0.2), 0.0f);
  return out;
}

namespace {

// One stroke of the pump: the slide rasps along, then locks with a clack.
Samples pumpStroke(Rng& rng, double clackHz) {
  Samples out;
  Samples rasp = noiseBurst(rng, 0.09, 900, 3500, 0.02, 0.03);
  mixAt(out, rasp, 0.0, 0.35);
  // The lock comes at 70 ms while the 90 ms rasp is still sounding, so the slide runs into the
  // clack without a gap.
  mixAt(out, click(rng, clackHz, 5, 0.018, 0.08), 0.07, 1.0);
  // The overtone follows the main click, so each stroke keeps its proportions: 1450 Hz gives 3480
  // Hz and 1150 Hz gives 2760 Hz.
  mixAt(out, click(rng, clackHz * 2.4, 10, 0.008), 0.07, 0.5);
  mixAt(out, thump(0.08, 420, 260, 0.01, 0.02), 0.07, 0.4);
  return out;
}

}  // namespace

Samples shotgunBlast(Rng& rng) {
  Samples blast;
  mixAt(blast, noiseBurst(rng, 0.06, 800, 9000, 0.0004, 0.01), 0.0, 1.0);
  mixAt(blast, closingNoise(rng, 1.0, 5500, 150, 0.001, 0.17), 0.0, 1.6);
  mixAt(blast, thump(0.6, 160, 55, 0.03, 0.1), 0.0, 1.0);
  softClip(blast, 3.0);
  // Only the blast goes through the room; the pump strokes are mixed in afterwards and stay dry.
  Samples out = room(blast, 1.0, 0.9, 0.18);
  mixAt(out, pumpStroke(rng, 1450), 0.58, 0.35);  // rack back
  mixAt(out, pumpStroke(rng, 1150), 0.80, 0.4);   // and forward
  // The last clack falls at 0.80 + 0.07 = 0.87 s, which leaves it 0.28 s to ring. A room tail
  // reaching past 1.15 s is cut here.
  out.resize(frames(1.15), 0.0f);
  return out;
}

Samples shotgunEmpty(Rng& rng) {
  Samples out;
  mixAt(out, click(rng, 1800, 6, 0.012), 0.0, 1.0);
  mixAt(out, click(rng, 900, 3, 0.01), 0.0, 0.6);
  mixAt(out, click(rng, 2700, 10, 0.008), 0.06, 0.7);
  mixAt(out, noiseBurst(rng, 0.02, 1500, 7000, 0.0003, 0.003), 0.06, 0.4);
  // The length is set on the dry clicks, ahead of the room, so this cut does not chop the reverb.
  out.resize(frames(0.3), 0.0f);
  return room(out, 0.5, 0.2, 0.1);
}

Samples gunReload(Rng& rng) {
  Samples out;
  mixAt(out, click(rng, 3000, 8, 0.006), 0.0, 0.7);                       // release button
  mixAt(out, noiseBurst(rng, 0.12, 1500, 5000, 0.03, 0.04), 0.03, 0.25);  // magazine slides out
  mixAt(out, noiseBurst(rng, 0.1, 1200, 4500, 0.04, 0.03), 0.42, 0.3);    // new one slides in
  mixAt(out, click(rng, 1600, 5, 0.015, 0.08), 0.52, 1.0);                // and seats
  mixAt(out, click(rng, 3200, 9, 0.01), 0.52, 0.6);
  mixAt(out, thump(0.08, 320, 200, 0.01, 0.02), 0.52, 0.5);
  mixAt(out, click(rng, 2200, 7, 0.008), 0.82, 0.6);                      // slide pulled back
  mixAt(out, noiseBurst(rng, 0.06, 1500, 5000, 0.01, 0.02), 0.83, 0.25);
  mixAt(out, click(rng, 1800, 5, 0.02, 0.08), 0.98, 1.0);                 // and let go
  mixAt(out, click(rng, 4000, 10, 0.008), 0.98, 0.6);
  mixAt(out, thump(0.08, 380, 220, 0.01, 0.02), 0.98, 0.5);
  // Leaves 0.17 s after the final clack at 0.98 s.
  out.resize(frames(1.15), 0.0f);
  return room(out, 0.5, 0.2, 0.08);
}

}  // namespace soundgen
