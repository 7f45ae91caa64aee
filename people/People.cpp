/*
 * Moves, animates and voices one person, a fixed step at a time. FixedUpdate tests the states in
 * order of priority: blast spin, return to the start position, dead or still trapped, cowering,
 * safe-zone walk, following the player. The first that applies ends the step, except the return,
 * which lets the later tests run. The public flags and PeopleHit are the inputs, and
 * PeopleReaction turns a reaction name into flags and animator triggers through one table. Start
 * has to come first, since it fetches the handles, clips and start position the steps use.
 */
#include "people/People.h"

#include "enemies/BlastSpin.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "people/SafeZoneTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"

namespace {

using Clips = GameSceneAudioSourceClips;

/// Each voice's level for each line, by voice index.
struct LineVolumes {
    const char* line;
    // Indexed directly by Clips::PersonVoice, so a voice index has to stay within 0 to 3.
    float byVoice[4];
};
constexpr LineVolumes kVolumes[] = {
    {"Terrified", {1.0f, 0.5f, 0.5f, 0.5f}},
    {"SafeZone", {0.3f, 0.25f, 1.0f, 1.0f}},
    {"Release", {1.0f, 0.25f, 1.0f, 1.0f}},
};

constexpr float kSpinSeconds = 2;
// Smaller than the stopping distance of 1 set in Start, so a follower comes within that distance
// before it gets to its target point.
constexpr float kFollowGap = 0.5f;       // units from the player that a follower heads for
constexpr float kCatchUpRange = 40;      // beyond this a follower closes in at kCatchUpSpeed
constexpr float kCatchUpSpeed = 20;      // units per second
constexpr float kBarrelProbe = 3;        // units towards the player
constexpr float kBarrelHop = 0.3f;       // upward impulse over a barrel, N·s
constexpr float kLampHouseProbe = 1.5f;  // units towards the player
constexpr float kLampHouseSpeed = 50;    // units per second past a lamp house
constexpr float kArrived = 0.3f;         // a walker this close to its waypoint stops

/// One reaction: the flags it leaves (1 set, 0 cleared, -1 unchanged) and its triggers.
struct Reaction {
    const char* name;
    signed char running, dead, terrified, dance;
    const char* resets[4];  ///< triggers reset after setting `name`, in order; null ends the list
};
// PeopleReaction looks a row up by name. "Dead" leaves Running as it was, while the other rows set
// or clear all four flags.
constexpr Reaction kReactions[] = {
    {"Dead", -1, 1, 0, 0, {"Idle", "Running", "Terrified", nullptr}},
    {"Running", 1, 0, 0, 0, {"Idle", "Dead", "Terrified", nullptr}},
    {"Idle", 0, 0, 0, 0, {"Running", "Dead", "Terrified", nullptr}},
    {"Terrified", 0, 0, 1, 0, {"Running", "Dead", "Idle", nullptr}},
    {"Dance", 0, 0, 0, 1, {"Running", "Dead", "Idle", "Terrified"}},
};

void Apply(signed char value, bool& flag) {
    if (value >= 0) flag = value != 0;
}

// Newtons per unit of distance from the blast; 0 for an unknown ring, which PeopleHit takes as no
// push.
float PushFactor(const std::string& impact) {
    if (impact == "CLOSE") return 700;
    if (impact == "MEDIUM") return 500;
    if (impact == "LONG") return 300;
    return 0;
}

}  // namespace

// The private members can be listed here because People befriends tv::TypeDescriber<People>.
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
    // Clips are shown by name, and an unbound one as empty text, which is the normal case for a
    // person without a known voice.
    t.Computed("TerrifyAudioClip",
               [](const People& p) { return p.TerrifyAudioClip ? p.TerrifyAudioClip->name() : ""; });
    t.Computed("SafeZoneAudioClip",
               [](const People& p) { return p.SafeZoneAudioClip ? p.SafeZoneAudioClip->name() : ""; });
    t.Computed("ReleaseAudioClip",
               [](const People& p) { return p.ReleaseAudioClip ? p.ReleaseAudioClip->name() : ""; });
    t.Field("HitFalltime", &People::HitFalltime);
    t.Field("HitFall", &People::HitFall);
    t.Field("ImpactSize", &People::ImpactSize);

    t.Operation("PlayAudio", &People::PlayAudio);
    t.Operation("PeopleHit", &People::PeopleHit);
    t.Operation("PeopleReaction", &People::PeopleReaction);
    t.Operation("BindAudio", &People::BindAudio);
}

void People::Start() {
    PeopleWinning = false;
    anim = GetComponent<tv::Animator>();
    // Told once: every reaction would otherwise fail at every step.
    if (!anim)
        tv::Log::Warning("person '" + gameObject().path() +
                         "' has no Animator: its reactions show no animation");
    PlayerGO = tv::Object::RequireWithTag(names::tag::PlayerHeadGo, *this).handle();
    MyNextPostion = glm::vec3(0.0f);
    PeopleActionAudio = GetComponentInChildren<tv::AudioSource>();
    // Needs PeopleActionAudio from the line above, because the audio object's name decides the
    // voice.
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
    // An unknown name or a missing audio source leaves the three clips as they are.
    if (voice < 0) return;
    TerrifyAudioClip = Clips::At(Clips::PeopleTerrifyAudioClip, voice);
    SafeZoneAudioClip = Clips::At(Clips::PeopleSaveAudioClip, voice);
    ReleaseAudioClip = Clips::At(Clips::PeopleReleasedAudioClip, voice);
}

void People::PlayAudio(const std::string& ClipName) {
    tv::AudioSource* audio = PeopleActionAudio.get();
    // A line asked for while another is playing is dropped, not queued; a caller that needs it has
    // to ask again.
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
        // Set only once the line has been handed to the audio source, so WalkIntoSafeZone keeps
        // asking while the voice is busy.
        SafeZoneSound = true;
    } else {
        audio->PlayOneShot(ReleaseAudioClip);
    }
}

void People::PeopleReaction(const std::string& animation) {
    // Lets the steps ask for the same reaction over and over without firing its trigger again.
    if (animation == AnimationName) return;
    const Reaction* reaction = nullptr;
    for (const Reaction& r : kReactions) {
        if (animation == r.name) reaction = &r;
    }
    if (!reaction) return;
    // Recorded only for a name found in the table, so unknown text changes neither the flags nor
    // the current reaction.
    AnimationName = animation;
    Apply(reaction->running, Running);
    Apply(reaction->dead, Dead);
    Apply(reaction->terrified, Terrified);
    Apply(reaction->dance, Dance);

    if (tv::Animator* animator = anim.get()) {
        animator->SetTrigger(reaction->name);
        for (const char* reset : reaction->resets) {
            if (reset) animator->ResetTrigger(reset);
        }
    }
    // Reached only on the switch to cowering; if the voice is busy at that moment, the cowering
    // goes on without the line.
    if (animation == "Terrified") PlayAudio("Terrified");
}

void People::PeopleHit(const tv::Transform& HitTransform, const std::string& ImpactName) {
    HitFall = true;
    ImpactSize = ImpactName;
    // Not normalised, so the sideways push grows with distance. A person 2 units away at the same
    // height in ring "CLOSE" gets 2 * 700 = 1400 N sideways and, from the fixed y below, 0.3 * 700
    // = 210 N upwards.
    moveDirectionPush = transform().position() - HitTransform.position();
    moveDirectionPush.y = 0.3f;
    if (const float factor = PushFactor(ImpactName); factor > 0) {
        gameObject().Require<tv::Rigidbody>(*this).AddForce(moveDirectionPush * factor, tv::ForceMode::Force);
    }
}

void People::FixedUpdate() {
    const float dt = static_cast<float>(tv::Time::deltaTime);
    if (Spin(dt)) return;
    // Comes before the test for dead or trapped people, so they are put back too; a spinning
    // person waits until the spin is over.
    if (TriggerGroundObject) {
        transform().SetPosition(RespawnPosition);
        TriggerGroundObject = false;
    }
    // Trapped people stand as the scene left them until the fight frees them.
    if (Dead || !Released) return;
    // Cowering wins over the safe-zone walk and over following; the person stays put until the
    // flag is cleared.
    if (Terrified) {
        PeopleReaction("Terrified");
        return;
    }
    if (SafeZoneTrigger::EntryStart) {
        WalkIntoSafeZone(dt);
        return;
    }
    Follow(dt);
}

bool People::Spin(float dt) {
    if (!HitFall) return false;
    HitFalltime += dt;
    // Turns before the timer check, because the ring that sets the angle is cleared when the spin
    // ends.
    transform().Rotate({0, SpinDegrees(ImpactSize), 0}, tv::Space::Self);
    if (HitFalltime > kSpinSeconds) {
        HitFall = false;
        HitFalltime = 0;
        ImpactSize.clear();
    }
    // The step that ends the spin also returns true, so normal behaviour resumes one step later.
    return true;
}

void People::WalkIntoSafeZone(float dt) {
    if (PeopleWinning) {
        // Found once: a search by name walks the whole scene, and the dancers face it every step.
        if (!houseCamera_) houseCamera_ = tv::Object::RequireNamed(names::object::WallHouseCamera, *this).handle();
        FaceTowards(houseCamera_->transform().position());
        if (!Dance) PeopleReaction("Dance");
        return;
    }
    // A squared length below 1e-10 counts as zero, so the world origin cannot serve as a person's
    // own waypoint.
    const glm::vec3 target = glm::dot(MyNextPostion, MyNextPostion) < 1e-10f ? NextPostion : MyNextPostion;
    const glm::vec3 p = transform().position();
    FaceTowards(target);
    // Arriving stops the movement but not the run reaction, which stays current until another one
    // replaces it.
    if (glm::distance(p, target) > kArrived) {
        transform().SetPosition(tv::math::MoveTowards(p, target, Speed * dt));
    }
    if (!Running) PeopleReaction("Running");
    if (!SafeZoneSound) PlayAudio("SafeZone");
}

void People::Follow(float dt) {
    const glm::vec3 player = tv::Need(PlayerGO, "People.PlayerGO").transform().position();
    FaceTowards(player);
    const glm::vec3 p = transform().position();
    const float d = glm::distance(p, player);
    // Repeated at each step while close; PeopleReaction ignores the repeats.
    if (d <= Distance) {
        PeopleReaction("Idle");
        return;
    }
    Offset = p - player;
    const float gap = glm::length(Offset);
    // Shortens the offset to 0.5 units on the person's own side of the player. At 10 units away
    // the factor is 0.05; a gap of 0.5 or less is kept, which also avoids dividing by zero.
    TargetPosition = player + (gap > kFollowGap ? Offset * (kFollowGap / gap) : Offset);
    if (d > kCatchUpRange) {
        transform().SetPosition(tv::math::MoveTowards(p, TargetPosition, kCatchUpSpeed * dt));
    } else if (d < kCatchUpRange) {
        transform().SetPosition(tv::math::MoveTowards(p, TargetPosition, Speed * dt));
    }

    // The lamp-house probe is the barrel probe's nearer part, along the same ray: one cast
    // answers both (the nearest hit of the longer one, when it lies within the shorter one).
    static_assert(kLampHouseProbe <= kBarrelProbe);
    // Read again after the move, so the probe starts from the person's new position.
    const glm::vec3 from = transform().position();
    hit = {};
    const bool barrelProbe = tv::Physics::Raycast(from, player - from, hit, kBarrelProbe);
    if (barrelProbe) {
        if (tv::Object* o = hit.gameObject(); o && o->CompareTag(names::tag::Barrel)) {
            gameObject().Require<tv::Rigidbody>(*this).AddForce({0, kBarrelHop, 0}, tv::ForceMode::Impulse);
        }
    }
    // Drops a hit that is missing or too far for the lamp-house test: one at 2 units is cleared,
    // one at 1.2 is kept. A barrel standing in front of a lamp house hides it, as only the nearest
    // hit is known.
    if (!barrelProbe || !(hit.distance < kLampHouseProbe)) hit = {};
    if (tv::Object* o = hit.gameObject(); o && o->CompareTag(names::tag::LampHouse)) {
        // A second move within the same step, on top of the one above; with a step of 0.02 s it
        // covers up to 1 unit.
        transform().SetPosition(tv::math::MoveTowards(from, TargetPosition, kLampHouseSpeed * dt));
    }
    if (!Running) PeopleReaction("Running");
}

void People::FaceTowards(const glm::vec3& point) {
    const glm::vec3 p = transform().position();
    // Standing on the point: keep the facing rather than snap to a default one.
    if (glm::abs(point.x - p.x) < 1e-4f && glm::abs(point.z - p.z) < 1e-4f) return;
    transform().LookAt({point.x, p.y, point.z});
}
