#pragma once
// The three zombie kinds share one throat model; only its size, pitch and rasp differ.
#include "dsp.hpp"

namespace soundgen {

struct Creature {
  double f0;            // resting growl pitch, Hz
  double formantScale;  // < 1: a bigger body than a man's
  double rasp;          // noise share of the source
  double roughness;     // growl (period doubling, flutter)
  double shriek;        // how far the pitch leaps when it screams (multiplier)
};

namespace creatures {
inline constexpr Creature kWarZombie{58.0, 0.74, 0.30, 0.85, 1.6};
inline constexpr Creature kYaku{98.0, 0.9, 0.62, 0.55, 2.0};
inline constexpr Creature kZombieGirl{250.0, 1.22, 0.42, 0.3, 2.6};
}  // namespace creatures

Samples zombieRespawn(const Creature& c, Rng& rng);  // rising out of the ground
Samples zombieAttack(const Creature& c, Rng& rng);   // snarl with a swipe
Samples zombieGut(const Creature& c, Rng& rng);      // punched in the stomach
Samples zombieDead(const Creature& c, Rng& rng);     // last groan and collapse

}  // namespace soundgen
