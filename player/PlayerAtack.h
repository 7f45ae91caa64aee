#pragma once
// A punch hitbox: a trigger volume below the player's object, held on a fist. While a power
// punch lands (Player.PunchAttack), every zombie that comes into it takes a blow of 100; the
// shared flag tells the player's step that the punch landed, so that it spends a power attack.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {
class AudioSource;
class Collider;
}  // namespace tv

class PlayerAtack : public tv::Component {
    friend struct tv::TypeDescriber<PlayerAtack>;

  public:
    static inline bool Punching = false;  ///< a blow landed during the current punch animation

    void Start() override;
    void OnTriggerEnter(tv::Collider& other) override;

  private:
    tv::Handle<tv::AudioSource> ActionAudio;  ///< the player's PlayerActionAudioSource
    tv::AudioClipRef PunchSound;              ///< the clip slot PlayerPunchSound, copied at start
};
