#pragma once
// How the ParticleSystem on the same object looks: soft discs blended by their alpha (smoke,
// blood, dust) or added as light (muzzle flashes, fire, glows). Without one, particles blend by
// alpha.
#include "platform/core/Component.h"

namespace tv {

class ParticleRenderer : public Component {
public:
    bool additive = false;  ///< add the particles' colour (times alpha) to what is behind them
};

}  // namespace tv
