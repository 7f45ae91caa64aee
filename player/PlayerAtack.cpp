/*
 * Turns a fist's contact with a zombie into damage. Start fetches the player's action sound source
 * and the punch clip; each trigger entry is then filtered by tag and by the player's PunchAttack
 * flag before anything changes. A blow that passes raises the shared Punching flag, plays the clip
 * and hurts the Target on the struck object or above it.
 */
#include "player/PlayerAtack.h"

#include <stdexcept>

#include "enemies/Target.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

namespace {
constexpr int kBlowDamage = 100;
}  // namespace

TV_REGISTER_COMPONENT(PlayerAtack) {
    t.Static("Punching", &PlayerAtack::Punching);
    t.State("ActionAudio", &PlayerAtack::ActionAudio);
    t.Computed("PunchSound", [](const PlayerAtack& a) { return a.PunchSound ? a.PunchSound->name() : ""; });
}

void PlayerAtack::Start() {
    // The clip slots are bound first of all (their execution order), so the slot is filled.
    ActionAudio = Player::Find(*this).PlayerActionAudioSource;
    PunchSound = GameSceneAudioSourceClips::PlayerPunchSound;
}

void PlayerAtack::OnTriggerEnter(tv::Collider& other) {
    tv::Object& struck = other.gameObject();
    if (!struck.CompareTag(names::tag::Enemy)) return;
    const Player* player = GetComponentInParent<Player>();
    if (!player || !player->PunchAttack) return;

    // Looked up first: a blow that cannot land changes nothing.
    Target* health = struck.GetComponentInParent<Target>();
    if (!health)
        throw std::runtime_error("the zombie \"" + struck.path() + "\" has no Target to take the punch");
    // Need can throw as well, so it comes before the flag is raised: an unset sound source leaves
    // Punching and the zombie's health untouched.
    tv::AudioSource& audio = tv::Need(ActionAudio, "PlayerAtack.ActionAudio");
    Punching = true;
    audio.PlayOneShot(PunchSound);
    health->TakeDamage(kBlowDamage);
}
