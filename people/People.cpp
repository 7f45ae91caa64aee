#include "people/People.h"

#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"

namespace {

using Clips = GameSceneAudioSourceClips;

/// Each voice's level for each line, by voice index.
struct LineVolumes {
    const char* line;
    float byVoice[4];
};
constexpr LineVolumes kVolumes[] = {
    {"Terrified", {1.0f, 0.5f, 0.5f, 0.5f}},
    {"SafeZone", {0.3f, 0.25f, 1.0f, 1.0f}},
    {"Release", {1.0f, 0.25f, 1.0f, 1.0f}},
};

}  // namespace

TV_REGISTER_COMPONENT(People) {
    t.Static("NextPostion", &People::NextPostion);
    t.Static("moveDirectionPush", &People::moveDirectionPush);

    t.State("anim", &People::anim);
    t.State("PlayerGO", &People::PlayerGO);
    t.State("Offset", &People::Offset);
    t.Field("Terrified", &People::Terrified);
    t.Field("Released", &People::Released);
    t.Field("Running", &People::Running);
    t.Field("Dead", &People::Dead);
    t.Field("Dance", &People::Dance);
    t.Field("SafeZoneSound", &People::SafeZoneSound);
    t.State("TargetPosition", &People::TargetPosition);
    t.State("RespawnPosition", &People::RespawnPosition);
    t.Field("MyNextPostion", &People::MyNextPostion);
    t.Field("PeopleWinning", &People::PeopleWinning);
    t.Field("TriggerGroundObject", &People::TriggerGroundObject);
    t.Field("Speed", &People::Speed);
    t.Field("Distance", &People::Distance);
    t.State("AnimationName", &People::AnimationName);
    t.State("PeopleActionAudio", &People::PeopleActionAudio);
    t.Computed("TerrifyAudioClip",
               [](const People& p) { return p.TerrifyAudioClip ? p.TerrifyAudioClip->name() : ""; });
    t.Computed("SafeZoneAudioClip",
               [](const People& p) { return p.SafeZoneAudioClip ? p.SafeZoneAudioClip->name() : ""; });
    t.Computed("ReleaseAudioClip",
               [](const People& p) { return p.ReleaseAudioClip ? p.ReleaseAudioClip->name() : ""; });
    t.Field("HitFalltime", &People::HitFalltime);
    t.Field("HitFall", &People::HitFall);
    t.Field("ImpactSize", &People::ImpactSize);

    t.Operation("BindAudio", &People::BindAudio);
    t.Operation("PlayAudio", &People::PlayAudio);
}

void People::Start() {
    PeopleWinning = false;
    anim = GetComponent<tv::Animator>();
    PlayerGO = tv::Object::RequireWithTag(names::tag::PlayerHeadGo, *this).handle();
    MyNextPostion = glm::vec3(0.0f);
    PeopleActionAudio = GetComponentInChildren<tv::AudioSource>();
    BindAudio();
    RespawnPosition = transform().position();
    HitFalltime = 0;
    Distance = 1;
    HitFall = false;
    ImpactSize.clear();
    moveDirectionPush = glm::vec3(0.0f);
}

void People::BindAudio() {
    const tv::AudioSource* audio = PeopleActionAudio.get();
    const int voice = audio ? Clips::PersonVoice(audio->name()) : -1;
    if (voice < 0) return;
    TerrifyAudioClip = Clips::At(Clips::PeopleTerrifyAudioClip, voice);
    SafeZoneAudioClip = Clips::At(Clips::PeopleSaveAudioClip, voice);
    ReleaseAudioClip = Clips::At(Clips::PeopleReleasedAudioClip, voice);
}

void People::PlayAudio(const std::string& ClipName) {
    tv::AudioSource* audio = PeopleActionAudio.get();
    if (!audio || audio->isPlaying()) return;
    const LineVolumes* volumes = nullptr;
    for (const LineVolumes& v : kVolumes) {
        if (ClipName == v.line) volumes = &v;
    }
    if (!volumes) return;
    const int voice = Clips::PersonVoice(audio->name());
    if (voice >= 0) audio->volume = volumes->byVoice[voice];

    if (ClipName == "Terrified") {
        audio->PlayOneShot(TerrifyAudioClip);
    } else if (ClipName == "SafeZone") {
        audio->PlayOneShot(SafeZoneAudioClip);
        SafeZoneSound = true;
    } else {
        audio->PlayOneShot(ReleaseAudioClip);
    }
}

void People::PeopleHit(const tv::Transform& HitTransform, const std::string& ImpactName) {
    tv::Rigidbody& body = gameObject().Require<tv::Rigidbody>(*this);
    HitFall = true;
    ImpactSize = ImpactName;
    moveDirectionPush = transform().position() - HitTransform.position();
    moveDirectionPush.y = 0.3f;
    // Any other ring only spins the person.
    float strength = 0;
    if (ImpactSize == "CLOSE") {
        strength = 700;
    } else if (ImpactSize == "MEDIUM") {
        strength = 500;
    } else if (ImpactSize == "LONG") {
        strength = 300;
    }
    if (strength > 0) body.AddForce(moveDirectionPush * strength, tv::ForceMode::Force);
}
