/*
 * Turns trigger contacts into blows, with the object's own name choosing which callback counts and
 * which clip is heard. Both callbacks end in Strike, which filters by tag, then by the Hitting
 * flag of the zombie above, and only then plays the sound and passes Damage to the victim's
 * HealthScript.
 */
#include "enemies/EnemyAttack.h"

#include <stdexcept>

#include "enemies/Enemy.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "player/HealthScript.h"
#include "player/Player.h"

namespace {
constexpr const char* kNeck = names::object::ZombieGirlNeck;
constexpr const char* kWarZombieArm = names::object::WarZombieRightForeArm;
}  // namespace

TV_REGISTER_COMPONENT(EnemyAttack) {
    t.Field("Damage", &EnemyAttack::Damage);
    t.Field("Audio", &EnemyAttack::Audio);
}

void EnemyAttack::OnTriggerEnter(tv::Collider& other) {
    if (name() == kNeck) return;
    Strike(other, name() == kWarZombieArm ? 0 : 1);
}

void EnemyAttack::OnTriggerStay(tv::Collider& other) {
    if (name() != kNeck) return;
    Strike(other, 2);
}

void EnemyAttack::Strike(tv::Collider& other, int clipIndex) {
    // The victim first: in a crowd a limb touches far more than the player, every step.
    tv::Object& victim = other.gameObject();
    if (!victim.CompareTag(names::tag::Player)) return;
    // Hitting is read at the moment of contact: a limb that entered before the attack began deals
    // nothing until it enters again, while the neck asks anew on later steps.
    const Enemy* zombie = GetComponentInParent<Enemy>();
    if (!zombie || !zombie->Hitting) return;

    // The neck strikes repeatedly, so a clip still playing blocks a new one; damage does not
    // depend on it.
    if (tv::AudioSource* audio = Audio.get(); audio && !audio->isPlaying()) {
        const auto& clips = GameSceneAudioSourceClips::EnemyAttackAudio;
        if (clipIndex < static_cast<int>(clips.size())) audio->PlayOneShot(clips[clipIndex]);
    }

    const Player* player = victim.GetComponentInParent<Player>();
    if (player && player->drink) return;
    HealthScript* health = victim.GetComponentInParent<HealthScript>();
    if (!health) throw std::runtime_error("'" + victim.path() + "' was struck but has no HealthScript");
    health->TakeDamage(Damage);
}
