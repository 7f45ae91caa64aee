/*
 * Drives one zombie from the physics step. FixedUpdate tries the overriding conditions in a fixed
 * order (blast spin, safe zone, dead player, own death, scream or stagger, spawn leap), and only
 * when none holds does Pursue turn the zombie and let it attack or run. Gut, IamDead and
 * HitBarrelBullet act between steps and steer the next ones through GutTime, Dead and ImpactName.
 * AnimationandAudio sets the animator triggers and keeps the Already flags, so that a condition
 * repeated every step does not restart its animation. Start has to run first, as it fills the
 * handles the rest relies on.
 */
#include "enemies/Enemy.h"

#include <stdexcept>

#include "enemies/BlastSpin.h"
#include "enemies/Target.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "people/SafeZoneTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

namespace {

constexpr float kFearRange = 15;     // followers cower while a zombie is this close to the player
constexpr float kGirlReach = 1.5f;   // the zombie girl attacks from here, closing in if out of range
constexpr float kCatchUpRange = 40;  // beyond this a zombie runs at kCatchUpSpeed
constexpr float kCatchUpSpeed = 60;  // units per second
constexpr float kProbeLength = 2;    // units ahead, towards the player
constexpr float kSpinSeconds = 4;

using Clips = GameSceneAudioSourceClips;

}  // namespace

TV_REGISTER_COMPONENT(Enemy) {
    t.State("target", &Enemy::target);
    t.Field("speed", &Enemy::speed);
    t.State("anim", &Enemy::anim);
    t.State("TargetLook", &Enemy::TargetLook);
    t.Field("Distance", &Enemy::Distance);
    t.State("moveDirectionPush", &Enemy::moveDirectionPush);
    t.Field("Hitting", &Enemy::Hitting);
    t.Field("Dead", &Enemy::Dead);
    t.Field("GutTime", &Enemy::GutTime);
    t.Field("AlreadyRunning", &Enemy::AlreadyRunning);
    t.Field("AlreadyAttacking", &Enemy::AlreadyAttacking);
    t.Field("AlreadyIdle", &Enemy::AlreadyIdle);
    t.Field("JumpAttack", &Enemy::JumpAttack);
    t.Field("IsScream", &Enemy::IsScream);
    t.Field("BarrelBulletHit", &Enemy::BarrelBulletHit);
    t.Field("Name", &Enemy::Name);
    t.Field("ImpactName", &Enemy::ImpactName);
    t.State("ReleasedPeople", &Enemy::ReleasedPeople);
    t.State("Audio", &Enemy::Audio);
    // The clips are shown by name, as an empty string while the pointer is null.
    t.Computed("RespawnAudio", [](const Enemy& e) { return e.RespawnAudio ? e.RespawnAudio->name() : ""; });
    t.Computed("GutAudio", [](const Enemy& e) { return e.GutAudio ? e.GutAudio->name() : ""; });
    t.Computed("DeadAudio", [](const Enemy& e) { return e.DeadAudio ? e.DeadAudio->name() : ""; });
    t.Field("BulletHittime", &Enemy::BulletHittime);
    t.Computed("hit", [](const Enemy& e) -> tv::Json {
        tv::Object* o = e.hit.gameObject();
        // Null when the last probe met nothing.
        if (!o) return nullptr;
        return {{"object", o->path()}, {"distance", e.hit.distance}};
    });

    t.Operation("Gut", &Enemy::Gut);
    t.Operation("AnimationandAudio", &Enemy::AnimationandAudio);
    t.Operation("IamDead", &Enemy::IamDead);
    t.Operation("BindAudio", &Enemy::BindAudio);
    t.Operation("Scream", &Enemy::Scream);
    // Both sequences are registered through their wrappers, which hand the coroutine to
    // StartSequence.
    t.Operation("NormalTime", &Enemy::StartNormalTime);
    t.Operation("WaitGutTime", &Enemy::StartWaitGutTime);
    t.Operation("HitBarrelBullet", &Enemy::HitBarrelBullet);
}

void Enemy::Start() {
    BulletHittime = 0;
    BarrelBulletHit = false;

    anim = GetComponent<tv::Animator>();
    Audio = GetComponentInChildren<tv::AudioSource>();
    body_ = GetComponent<tv::Rigidbody>();

    tv::Object& player = tv::Object::RequireWithTag(names::tag::PlayerHeadGo, *this);
    target = player.handle();
    player_ = player.GetComponent<Player>();
    // May stay empty: Pursue then skips frightening the followers.
    ReleasedPeople = tv::Object::FindWithTag(names::tag::ReleasedPeople);

    // A little hop as it appears, then heavy enough that the player cannot shove it about.
    tv::Rigidbody& body = Body();
    body.AddForce({0, 10, 0}, tv::ForceMode::Impulse);
    body.mass = 500;

    // BindAudio reads the Audio handle and Scream the anim handle, so both come after the lookups
    // above.
    BindAudio();
    Scream();
}

// The audio source's name picks the voice, one index shared by the three clip tables, so that the
// respawn, stagger and death sounds belong together. Without a source, or with a name that yields
// a negative index, the clips stay as they were.
void Enemy::BindAudio() {
    const tv::AudioSource* audio = Audio.get();
    const int voice = audio ? Clips::ZombieVoice(audio->name()) : -1;
    if (voice < 0) return;
    RespawnAudio = Clips::At(Clips::EnemyRespawnAudio, voice);
    GutAudio = Clips::At(Clips::EnemyGutAudio, voice);
    DeadAudio = Clips::At(Clips::EnemyDeadAudio, voice);
}

// Copies the flag to the animator. FixedUpdate reads the member itself and keeps the zombie from
// chasing while it is set, so whoever changes IsScream has to call this again for the animation to
// follow.
void Enemy::Scream() {
    Anim().SetBool("IsScream", IsScream);
}

void Enemy::FixedUpdate() {
    const float dt = static_cast<float>(tv::Time::deltaTime);

    // The spin comes before all other conditions and ends on the first step past four seconds. At
    // 0.02 s a step that is about 200 steps, so a LONG hit at 5 degrees turns the zombie roughly
    // 1000 degrees.
    if (BarrelBulletHit) {
        BulletHittime += dt;
        transform().Rotate({0, SpinDegrees(ImpactName), 0}, tv::Space::Self);
        if (BulletHittime > kSpinSeconds) {
            BulletHittime = 0;
            // An empty ImpactName is what lets a later explosion mark this zombie again.
            ImpactName.clear();
            BarrelBulletHit = false;
        }
        return;
    }
    // Drops the remainder if the flag was lowered in mid-spin, so the next blast gets its full
    // four seconds.
    if (BulletHittime > 0) BulletHittime = 0;

    // Once the player walks into the safe zone every zombie of the level dies.
    if (SafeZoneTrigger::EntryStart) {
        Target* health = GetComponent<Target>();
        if (!health) throw std::runtime_error("zombie '" + gameObject().path() + "' has no Target");
        health->TakeDamage(100);
        return;
    }

    if (ThePlayer().Dead) {
        // The PlayerDead branch has no guard of its own; without this test the Idle trigger would
        // be set again every step.
        if (!AlreadyIdle) AnimationandAudio("PlayerDead");
        return;
    }
    if (Dead || IsScream || GutTime) return;

    // The spawn leap plays out in place.
    if (Anim().GetCurrentStateName() == "Jump Attack") {
        AnimationandAudio("Jump Attack");
        return;
    }
    Pursue(dt);
}

void Enemy::Pursue(float dt) {
    const glm::vec3 playerPosition = ThePlayer().transform().position();
    const glm::vec3 position = transform().position();

    // The look target takes the zombie's own height, so it turns towards the player without
    // tilting up or down. The distance below does include the height difference.
    TargetLook = {playerPosition.x, position.y, playerPosition.z};
    transform().LookAt(TargetLook);

    const float d = glm::distance(position, playerPosition);
    if (d < kFearRange) {
        if (tv::Object* group = ReleasedPeople.get()) {
            for (tv::Transform* child : group->transform().children()) {
                People* person = child->gameObject().GetComponent<People>();
                // Only raised here: moving out of range does not calm a follower again.
                if (person && !person->Terrified) person->Terrified = true;
            }
        }
    }

    // The girl's attack starts at kGirlReach, whatever her Distance. With a Distance of 1 she runs
    // at 2 units, attacks while still closing in at 1.2, and attacks on the spot at 0.9. Any other
    // zombie attacks from its own Distance and stands still meanwhile.
    if (Name == "zombiegirl") {
        if (d <= kGirlReach) {
            AnimationandAudio("Attack");
            // Out of her own range she keeps closing in while she attacks.
            if (d > Distance) {
                transform().SetPosition(tv::math::MoveTowards(position, playerPosition, speed * dt));
            }
            return;
        }
    } else if (d <= Distance) {
        AnimationandAudio("Attack");
        return;
    }
    AnimationandAudio("Run");
    MoveTowardsPlayer(playerPosition, d, dt);
    // Probed after the move, so the ray starts from the new position.
    Probe(playerPosition, dt);
}

void Enemy::MoveTowardsPlayer(const glm::vec3& playerPosition, float distance, float dt) {
    // At 0.02 s a step, a zombie 41 units away covers 1.2 units; at exactly 40 it is back to its
    // own speed. The transform is set directly, so the heavy mass given in Start does not slow the
    // chase.
    const float step = (distance > kCatchUpRange ? kCatchUpSpeed : speed) * dt;
    transform().SetPosition(tv::math::MoveTowards(transform().position(), playerPosition, step));
}

void Enemy::Probe(const glm::vec3& playerPosition, float dt) {
    const glm::vec3 position = transform().position();
    // Cleared first, so that a step without a find does not leave the previous wall on show in the
    // "hit" field.
    hit = {};
    if (!tv::Physics::Raycast(position, playerPosition - position, hit, kProbeLength)) return;
    tv::Object* wall = hit.gameObject();
    if (!wall) return;
    if (wall->CompareTag(names::tag::LampHouse)) {
        // The zombie shoulders the lamp house aside a little each step it pushes against it.
        tv::Transform& house = wall->transform();
        const glm::quat q = house.rotation();
        house.SetRotation(tv::math::RotateTowards(q, tv::math::Euler(q.x, q.y, q.z), 5.5f * dt));
        tv::AudioSource& voice = *ThePlayer().PlayerActionAudioSource;
        // The contact lasts many steps; without this check a new copy of the sound would start on
        // each of them.
        if (!voice.isPlaying()) voice.PlayOneShot(GameSceneAudioSourceClips::WallBreakSoundClip);
    } else if (wall->CompareTag(names::tag::Obstacles)) {
        Body().AddForce({0, 1.5f, 0}, tv::ForceMode::Impulse);
    }
}

// Run, Attack and PlayerDead exclude one another: each raises its own Already flag, lowers the
// other two and resets their triggers, so that one still pending cannot pull the animator back.
// Gut and Dead leave these flags alone. Any other text does nothing.
void Enemy::AnimationandAudio(const std::string& Animation) {
    tv::Animator& animator = Anim();
    tv::AudioSource* audio = Audio.get();
    if (Animation == "Run") {
        if (AlreadyRunning) return;
        AlreadyRunning = true;
        AlreadyAttacking = Hitting = AlreadyIdle = false;
        animator.SetTrigger("Run");
        animator.ResetTrigger("Attack");
        animator.ResetTrigger("Idle");
    } else if (Animation == "Attack") {
        if (AlreadyAttacking) return;
        // Hitting goes up with the attack and stays up until Run or PlayerDead lowers it.
        AlreadyAttacking = Hitting = true;
        AlreadyRunning = AlreadyIdle = false;
        animator.SetTrigger("Attack");
        animator.ResetTrigger("Run");
        animator.ResetTrigger("Idle");
    } else if (Animation == "Gut") {
        animator.SetTrigger("Gut");
        if (audio) {
            audio->PlayOneShot(GutAudio);
            // The volume belongs to the source, so it holds for later clips too, until another
            // branch sets it.
            audio->volume = 0.35f;
        }
    } else if (Animation == "Dead") {
        if (audio) {
            // Silences whatever is still sounding, so that the death cry is heard alone.
            audio->Stop();
            audio->PlayOneShot(DeadAudio);
            audio->volume = 0.35f;
        }
        animator.SetTrigger("Dead");
    } else if (Animation == "PlayerDead") {
        AlreadyRunning = AlreadyAttacking = Hitting = false;
        AlreadyIdle = true;
        animator.SetTrigger("Idle");
        animator.ResetTrigger("Attack");
        animator.ResetTrigger("Run");
    } else if (Animation == "Jump Attack") {
        if (JumpAttack) return;
        // Latched even without audio: FixedUpdate calls this on every step of the leap, and the
        // respawn clip should sound only once.
        JumpAttack = true;
        if (audio && Clips::ZombieVoice(audio->name()) >= 0) {
            audio->PlayOneShot(RespawnAudio);
            audio->volume = 0.06f;
        }
    }
}

// Staggers the zombie: FixedUpdate does not chase while GutTime is set, and the sequence started
// here lowers it after 1.5 seconds. The spin, the safe zone and the player's death are tested
// earlier and are not held up by it.
void Enemy::Gut() {
    GutTime = true;
    AnimationandAudio("Gut");
    StartWaitGutTime();
}

tv::Sequence Enemy::WaitGutTime() {
    co_await tv::Wait(1.5);
    GutTime = false;
}

void Enemy::StartWaitGutTime() {
    StartSequence(WaitGutTime());
}

void Enemy::IamDead() {
    Dead = true;
    AnimationandAudio("Dead");
    tv::Rigidbody& body = Body();
    // Undoes the heavy mass from Start so that the shove can throw the body. From 3 units away the
    // force is 2400; over a 0.02 s step that adds 24 units per second at mass 2, but only about
    // 0.1 at mass 500.
    body.mass = 2;
    moveDirectionPush = transform().position() - ThePlayer().transform().position();
    // In slow motion the same shove has to carry ten times as far.
    const float strength = tv::Time::timeScale == 0.2 ? 8000.0f : 800.0f;
    body.AddForce(moveDirectionPush * strength, tv::ForceMode::Force);
}

void Enemy::HitBarrelBullet(const tv::Transform& targetTransform, const std::string& Impactname) {
    // The name is both the mark that makes other explosions pass this zombie over and the key to
    // its spin speed. It is stored before the ring is checked, so an unknown text remains here
    // although it brings neither push nor damage.
    ImpactName = Impactname;
    moveDirectionPush = transform().position() - targetTransform.position();
    moveDirectionPush.y = 0.3f;
    float strength = 0;
    int damage = 0;
    if (ImpactName == "CLOSE") {
        strength = 1700, damage = 100;
    } else if (ImpactName == "MEDIUM") {
        strength = 1400, damage = 50;
    } else if (ImpactName == "LONG") {
        strength = 1200, damage = 50;
    } else {
        return;
    }
    // A zombie 4 units from a MEDIUM blast along x gets (4, 0.3, 0) * 1400, a force of (5600, 420,
    // 0), and then 50 damage. Within one ring, a greater distance means a harder push.
    Body().AddForce(moveDirectionPush * strength, tv::ForceMode::Force);
    Target* health = GetComponent<Target>();
    if (!health) throw std::runtime_error("zombie '" + gameObject().path() + "' has no Target");
    health->TakeDamage(damage);
}

tv::Sequence Enemy::NormalTime() {
    co_await tv::Wait(0.5);
    // Upper bound excluded: 1, 2 or 3, so one chance in three.
    const int draw = tv::Random::Range(1, 4);
    // MultiSlowValue serves as the lock: it leaves 1 when a slow motion begins and returns to 1 at
    // its end. Leaving here touches nothing, so the running one keeps its own ending.
    if (ThePlayer().MultiSlowValue != 1) co_return;  // a slow motion is already running
    if (draw == 2) {
        // IamDead compares timeScale with this same 0.2 to choose its stronger shove, so the two
        // values must change together.
        tv::Time::timeScale = 0.2;
        // The step shrinks with the time scale, to 0.004 s, which keeps physics at 50 steps per
        // real second and the slow motion smooth.
        tv::Time::fixedDeltaTime = 0.2 * 0.02;
        ThePlayer().NormalTime = 5;
        ThePlayer().MultiSlowValue = 20;
    }
    co_await tv::Wait(1);
    tv::Time::timeScale = 1;
    tv::Time::fixedDeltaTime = 0.02;
    ThePlayer().NormalTime = 1;
    ThePlayer().MultiSlowValue = 1;
}

void Enemy::StartNormalTime() {
    StartSequence(NormalTime());
}

// This and the two accessors below resolve a handle at each use and throw an error naming the
// zombie if it is empty, so callers can use the reference without a check.
Player& Enemy::ThePlayer() const {
    Player* p = player_.get();
    if (!p) throw std::runtime_error("zombie '" + gameObject().path() + "' has no player to chase");
    return *p;
}

tv::Animator& Enemy::Anim() const {
    tv::Animator* a = anim.get();
    if (!a) throw std::runtime_error("zombie '" + gameObject().path() + "' has no Animator");
    return *a;
}

tv::Rigidbody& Enemy::Body() const {
    tv::Rigidbody* b = body_.get();
    if (!b) throw std::runtime_error("zombie '" + gameObject().path() + "' has no Rigidbody");
    return *b;
}
