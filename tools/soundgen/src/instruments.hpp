#pragma once
// Voices the music loops are played on. Each returns one note, tail included.
#include "dsp.hpp"

namespace soundgen {

inline double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Samples bassNote(double hz, double seconds);
Samples pluck(double hz, double seconds);  // short bright arpeggio note
Samples brass(double hz, double seconds);  // fanfare chord voice
Samples lead(double hz, double seconds);   // melody
Samples tremoloStrings(double hz, double seconds, double pulseHz);  // pad chopped in time

Samples kick();
Samples snare(Rng& rng);
Samples hat(Rng& rng, bool open);
Samples crash(Rng& rng);
Samples riser(Rng& rng, double seconds);

}  // namespace soundgen
