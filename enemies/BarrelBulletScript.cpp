#include "enemies/BarrelBulletScript.h"

#include <stdexcept>
#include <string>

#include "enemies/Enemy.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "people/People.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/Fields.h"
#include "player/HealthScript.h"
#include "player/Player.h"

using Clips = GameSceneAudioSourceClips;

struct BarrelBulletScript::Ring {
    std::vector<tv::Handle<tv::Collider>> BarrelBulletScript::*colliders;
    float radius;        ///< metres around the point of impact
    const char* impact;  ///< the mark it leaves, which also sets the zombie's push and damage
    float playerDamage;  ///< hit points the player loses; 0: the player and the people are spared
};

namespace {
using Script = BarrelBulletScript;
}  // namespace

TV_REGISTER_COMPONENT(BarrelBulletScript) {
    t.State("CloseObjectColiders", &Script::CloseObjectColiders);
    t.State("MediumObjectColiders", &Script::MediumObjectColiders);
    t.State("LongObjectColiders", &Script::LongObjectColiders);
    t.Field("NoExploation", &Script::NoExploation);
    t.State("BarrelBulletAudio", &Script::BarrelBulletAudio);
}

void BarrelBulletScript::Start() {
    static const Ring kRings[] = {
        {&Script::CloseObjectColiders, 2.2f, "CLOSE", 50},
        {&Script::MediumObjectColiders, 6, "MEDIUM", 10},
        {&Script::LongObjectColiders, 9, "LONG", 0},
    };
    // All three lists are taken before anything is thrown.
    const glm::vec3 centre = transform().position();
    for (const Ring& ring : kRings) {
        std::vector<tv::Handle<tv::Collider>>& list = this->*ring.colliders;
        list.clear();
        for (tv::Collider* c : tv::Physics::OverlapSphere(centre, ring.radius, tv::Physics::AllLayers)) {
            list.emplace_back(c);
        }
    }

    tv::AudioSource* audio = GetComponentInChildren<tv::AudioSource>();
    if (!audio) throw std::runtime_error("the explosion \"" + gameObject().path() + "\" has no AudioSource");
    BarrelBulletAudio = audio;
    audio->PlayOneShot(NoExploation ? Clips::PlayerBarrelSound : Clips::SafeZoneBompBlast);
    if (NoExploation) return;

    // Inner rings first: what one marks, the next ones pass over.
    for (const Ring& ring : kRings) {
        for (const tv::Handle<tv::Collider>& c : this->*ring.colliders) {
            if (tv::Collider* collider = c.get()) Reach(collider->gameObject(), ring);
        }
    }
}

void BarrelBulletScript::Reach(tv::Object& struck, const Ring& ring) {
    if (Enemy* zombie = struck.GetComponent<Enemy>(); zombie && zombie->ImpactName.empty()) {
        // Marked before the damage, so a zombie killed here dies as a blast victim.
        zombie->BarrelBulletHit = true;
        zombie->HitBarrelBullet(transform(), ring.impact);
    }
    if (ring.playerDamage <= 0) return;

    if (Player* player = struck.GetComponent<Player>(); player && player->ImpactSize.empty()) {
        tv::AudioSource& voice = tv::Need(player->PlayerActionAudioSource, "Player.PlayerActionAudioSource");
        tv::Animator& animator = tv::Need(player->anim, "Player.anim");
        HealthScript& health = struck.Require<HealthScript>(*this);
        voice.PlayOneShot(Clips::PlayerBompBlastTerrified);
        // Spared while a power punch lands, yet thrown all the same.
        health.TakeDamage(ring.playerDamage);
        animator.SetTrigger(player->Dead ? "Dead" : "ZoneGut");
        player->HitImpactTransform = gameObject().handle();
        player->HitFall = true;
        player->ImpactSize = ring.impact;
    }
    if (People* person = struck.GetComponent<People>(); person && person->ImpactSize.empty()) {
        person->PlayAudio("Terrified");
        person->PeopleHit(transform(), ring.impact);
    }
}
