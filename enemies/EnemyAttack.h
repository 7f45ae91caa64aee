#pragma once
// A hitbox on a zombie's limb: a trigger volume that hurts the player while its zombie (the
// nearest Enemy on this object or above) attacks. Limbs hurt once per contact; the zombie
// girl's "ZombieGirlNeck" hurts on every physics step of contact. A drinking player takes no
// damage, though the blow is still heard.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {
class AudioSource;
class Collider;
}  // namespace tv

class EnemyAttack : public tv::Component {
    friend struct tv::TypeDescriber<EnemyAttack>;

  public:
    float Damage = 0;                   ///< scene: hit points taken from the player per blow
    tv::Handle<tv::AudioSource> Audio;  ///< scene: plays the blow

    void OnTriggerEnter(tv::Collider& other) override;
    void OnTriggerStay(tv::Collider& other) override;

  private:
    /// The blow's sound (attack clip `clipIndex`) and, unless the player drinks, its damage.
    void Strike(tv::Collider& other, int clipIndex);
};
