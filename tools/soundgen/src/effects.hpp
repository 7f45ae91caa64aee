#pragma once
// Synthesised one-shot effects. Each returns raw audio; the generator levels and fades it.
#include "dsp.hpp"

namespace soundgen {

// Weapons.
Samples pistolShot(Rng& rng);
Samples pistolEmpty(Rng& rng);
Samples shotgunBlast(Rng& rng);
Samples shotgunEmpty(Rng& rng);
Samples gunReload(Rng& rng);

// The player's body.
Samples walkStep(Rng& rng);
Samples runSteps(Rng& rng);
Samples firePunch(Rng& rng);
Samples powerFizzle(Rng& rng);
Samples playerFall(Rng& rng);
Samples thrownBack(Rng& rng);

// The world.
Samples bombBlast(Rng& rng);
Samples wallBreak(Rng& rng);
Samples emptyBarrel(Rng& rng);

// Interface.
Samples buttonClick(Rng& rng);
Samples messageChime(Rng& rng);
Samples urgentAlarm(Rng& rng);
Samples softChime(Rng& rng);

}  // namespace soundgen
