#include "music.hpp"

#include <array>
#include <vector>

#include "instruments.hpp"

namespace soundgen {
namespace {

// Positions in beats; a beat must be a whole number of samples or the loop would drift.
struct Grid {
  int bpm;
  int bars;
  static constexpr int kBeatsPerBar = 4;
  std::size_t beatFrames() const { return static_cast<std::size_t>(kRate * 60 / bpm); }
  double beatSeconds() const { return 60.0 / bpm; }
  std::size_t frameAt(double beat) const { return static_cast<std::size_t>(std::lround(beat * static_cast<double>(beatFrames()))); }
  Samples empty() const { return Samples(beatFrames() * kBeatsPerBar * static_cast<std::size_t>(bars), 0.0f); }
};

struct Chord {
  int root;  // MIDI note of the root, octave 3
  std::array<int, 3> tones;
};
constexpr std::array<int, 3> kMajor{0, 4, 7};
constexpr std::array<int, 3> kMinor{0, 3, 7};

struct Note {
  int bar;
  double beat, length;
  int pitch;
};

}  // namespace

Samples hurryUpLoop(Rng& rng) {
  constexpr Grid g{150, 8};
  static_assert(kRate * 60 % 150 == 0);
  // D minor with a borrowed A major at the end pulling back to the top.
  const std::array<Chord, 8> chords{{{50, kMinor}, {50, kMinor}, {46, kMajor}, {48, kMajor},
                                     {50, kMinor}, {50, kMinor}, {46, kMajor}, {45, kMajor}}};
  Samples loop = g.empty();
  const double beat = g.beatSeconds();
  for (int bar = 0; bar < g.bars; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar)];
    const double b0 = bar * Grid::kBeatsPerBar;
    // Driving eighth-note bass with an octave kick every third note.
    for (int e = 0; e < 8; ++e)
      mixWrapped(loop, bassNote(midiHz(c.root - 12 + (e % 3 == 2 ? 12 : 0)), beat * 0.42), g.frameAt(b0 + e * 0.5), e % 2 ? 0.75 : 0.95);
    // Nervous sixteenth arpeggio climbing the chord.
    constexpr std::array<int, 4> kArp{0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
      const std::size_t k = static_cast<std::size_t>(kArp[static_cast<std::size_t>(s % 4)]);
      const int pitch = c.root + 24 + c.tones[k] + (s >= 8 ? 12 : 0);
      mixWrapped(loop, pluck(midiHz(pitch), beat * 0.2), g.frameAt(b0 + s * 0.25), 0.16);
    }
    // Strings throbbing in sixteenths under it all.
    for (int tone : c.tones)
      mixWrapped(loop, tremoloStrings(midiHz(c.root + 12 + tone), beat * 4.0, 4.0 / beat), g.frameAt(b0), 0.12);
    for (int q = 0; q < 4; ++q) {
      mixWrapped(loop, kick(), g.frameAt(b0 + q), 0.9);
      if (q % 2 == 1) mixWrapped(loop, snare(rng), g.frameAt(b0 + q), 0.55);
    }
    for (int s = 0; s < 16; ++s) mixWrapped(loop, hat(rng, false), g.frameAt(b0 + s * 0.25), s % 2 ? 0.35 : 0.18);
  }
  // The last bar winds up into the repeat: a riser and a snare roll.
  const double lastBar = (g.bars - 1) * Grid::kBeatsPerBar;
  mixWrapped(loop, riser(rng, beat * 4.0), g.frameAt(lastBar), 0.35);
  for (int s = 0; s < 8; ++s) mixWrapped(loop, snare(rng), g.frameAt(lastBar + 2.0 + s * 0.25), 0.15 + 0.05 * s);
  return loop;
}

Samples winningLoop(Rng& rng) {
  constexpr Grid g{140, 8};
  static_assert(kRate * 60 % 140 == 0);
  const std::array<Chord, 8> chords{{{48, kMajor}, {53, kMajor}, {55, kMajor}, {48, kMajor},
                                     {57, kMinor}, {53, kMajor}, {55, kMajor}, {48, kMajor}}};
  // A fanfare in C: rising calls answered, ending high and handing back to the top.
  const std::vector<Note> melody{
      {0, 0, 0.5, 67}, {0, 0.5, 0.5, 72}, {0, 1, 0.5, 76}, {0, 1.5, 2.5, 79},
      {1, 0, 0.5, 81}, {1, 0.5, 0.5, 79}, {1, 1, 1, 77}, {1, 2, 2, 81},
      {2, 0, 0.5, 79}, {2, 0.5, 0.5, 77}, {2, 1, 0.5, 74}, {2, 1.5, 0.5, 71}, {2, 2, 2, 74},
      {3, 0, 1.5, 76}, {3, 1.5, 0.5, 74}, {3, 2, 2, 72},
      {4, 0, 0.5, 69}, {4, 0.5, 0.5, 72}, {4, 1, 0.5, 76}, {4, 1.5, 2.5, 81},
      {5, 0, 0.5, 84}, {5, 0.5, 0.5, 81}, {5, 1, 1, 77}, {5, 2, 2, 81},
      {6, 0, 0.75, 83}, {6, 0.75, 0.25, 81}, {6, 1, 1, 79}, {6, 2, 1, 86}, {6, 3, 1, 83},
      {7, 0, 3, 84}, {7, 3, 0.5, 76}, {7, 3.5, 0.5, 74}};
  Samples loop = g.empty();
  const double beat = g.beatSeconds();
  for (const Note& n : melody)
    mixWrapped(loop, lead(midiHz(n.pitch), n.length * beat * 0.92), g.frameAt(n.bar * Grid::kBeatsPerBar + n.beat), 0.32);
  for (int bar = 0; bar < g.bars; ++bar) {
    const Chord& c = chords[static_cast<std::size_t>(bar)];
    const double b0 = bar * Grid::kBeatsPerBar;
    // Brass hits "daaa da-daaa" on the chord.
    constexpr std::array<std::array<double, 2>, 3> kHits{{{0.0, 1.4}, {1.5, 0.4}, {2.0, 1.9}}};
    for (const auto& h : kHits)
      for (int tone : c.tones) mixWrapped(loop, brass(midiHz(c.root + tone), h[1] * beat), g.frameAt(b0 + h[0]), 0.13);
    for (int q = 0; q < 4; ++q)
      mixWrapped(loop, bassNote(midiHz(c.root - 12 + (q % 2 ? 12 : 0)), beat * 0.85), g.frameAt(b0 + q), 0.8);
    // Glockenspiel sparkle in eighths.
    constexpr std::array<int, 8> kSparkle{0, 1, 2, 1, 2, 0, 1, 2};
    for (int e = 0; e < 8; ++e) {
      const int pitch = c.root + 36 + c.tones[static_cast<std::size_t>(kSparkle[static_cast<std::size_t>(e)])];
      mixWrapped(loop, pluck(midiHz(pitch), beat * 0.3), g.frameAt(b0 + e * 0.5), 0.07);
    }
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0) mixWrapped(loop, kick(), g.frameAt(b0 + q), 0.85);
      else mixWrapped(loop, snare(rng), g.frameAt(b0 + q), 0.5);
    }
    mixWrapped(loop, kick(), g.frameAt(b0 + 2.5), 0.6);
    for (int e = 0; e < 8; ++e) mixWrapped(loop, hat(rng, e % 2 == 1), g.frameAt(b0 + e * 0.5), e % 2 ? 0.14 : 0.22);
    if (bar % 4 == 0) mixWrapped(loop, crash(rng), g.frameAt(b0), 0.3);
  }
  const double lastBar = (g.bars - 1) * Grid::kBeatsPerBar;
  for (int s = 0; s < 8; ++s) mixWrapped(loop, snare(rng), g.frameAt(lastBar + 2.0 + s * 0.25), 0.12 + 0.04 * s);
  return loop;
}

}  // namespace soundgen
