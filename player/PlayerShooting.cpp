// A shot, what it meets, and automatic fire.
//
// A shot is resolved at once with rays along the main camera's line of sight; there are no
// projectiles. The first ray (30 m, layers 0 and 2, triggers ignored) is the one that hurts;
// when it meets nothing a second, longer one (100 m, every layer but 2) only marks the spot.
// Auto-shoot aims with its own 100 m ray and judges reach in the x–y plane, so a zombie it fires
// at may lie beyond the 30 m that hurt.
#include <stdexcept>
#include <string>

#include "enemies/BarrelBulletScript.h"
#include "enemies/BarrelScript.h"
#include "enemies/Target.h"
#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace {

using Clips = GameSceneAudioSourceClips;

constexpr float kShotReach = 30;       ///< metres of the ray that hurts
constexpr int kShotLayers = 5;         ///< layers 0 and 2
constexpr float kFarReach = 100;       ///< metres of the ray that only marks the spot, and of the aim
constexpr int kFarLayers = ~(1 << 2);  ///< every layer but 2
constexpr double kEffectSeconds = 2;   ///< life of a blood or impact effect
constexpr double kPoseSeconds = 7;     ///< the firing pose lasts this long after each shot
constexpr int kReplenishAt = 5;        ///< a shot leaving this many bullets or fewer places a pickup
constexpr double kBlastSeconds = 5;    ///< life of the explosion object over a bursting barrel
constexpr double kClickSeconds = 2;    ///< over a barrel that had already burst

/// A bullet (or the bare hand) meets a barrel at `hit`: the explosion object goes there, the
/// barrel's body is freed and the barrel is knocked away. The blast itself runs before the
/// explosion object's first frame, so it sees NoExploation as set here.
void ShootBarrel(tv::Object& barrel, const tv::RaycastHit& hit, const tv::Handle<tv::Object>& blastTemplate,
                 const tv::Asker& asker) {
    // Everything is looked up first: a barrel or template that lacks a part changes nothing.
    BarrelScript& script = barrel.Require<BarrelScript>(asker);
    tv::Rigidbody& body = script.Body();
    const tv::Object& original = tv::Need(blastTemplate, "Player.ImpactExploationVfx");
    original.Require<BarrelBulletScript>(asker);

    const bool burst = script.Bullethit;
    tv::Object& blast = tv::Instantiate(original, hit.point, tv::math::LookRotation(hit.normal));
    blast.GetComponent<BarrelBulletScript>()->NoExploation = burst;
    if (!burst) {
        tv::ParticleSystem* fireball = blast.GetComponentInChildren<tv::ParticleSystem>();
        if (fireball) fireball->Play();
    }
    body.constraints = tv::RigidbodyConstraints::None;
    body.mass = 1;
    script.HitBarrel(blast.transform());
    tv::Destroy(&blast, burst ? kClickSeconds : kBlastSeconds);
}

}  // namespace

struct Player::Gun {
    const char* property;  ///< DrainAttackinDB's argument
    tv::Handle<tv::Text> Player::*counter;
    const char* counterField;
    tv::Handle<tv::Object> Player::*zero;
    const char* zeroField;
    tv::Handle<tv::Object> Player::*count;
    const char* countField;
    bool Player::*replenishing;  ///< its replenishment pickup lies on the map
    tv::Handle<tv::Object> Player::*pickup;
    const char* exhausted;  ///< alert of an empty gun
    const char* found;      ///< alert of a replenishment pickup
    const tv::AudioClipRef* emptyClip;
    const tv::AudioClipRef* shotClip;
    tv::Handle<tv::ParticleSystem> Player::*muzzle;
    const char* muzzleField;
    tv::Handle<tv::Object> Player::*impact;
    const char* impactField;
    int damage;               ///< hit points a bullet takes from a zombie
    float reach;              ///< auto-shoot's HitRatio, metres
    float interval;           ///< auto-shoot's BulletTime, seconds
    float Player::*reminder;  ///< seconds toward the next empty-gun reminder
};

const Player::Gun Player::kPistol{
    .property = "Pistol",
    .counter = &Player::txtPistolBullets,
    .counterField = "txtPistolBullets",
    .zero = &Player::ImagePistolBulletsZero,
    .zeroField = "ImagePistolBulletsZero",
    .count = &Player::ImagePistolBulletCount,
    .countField = "ImagePistolBulletCount",
    .replenishing = &Player::InsPistolBullet,
    .pickup = &Player::PistolBullets,
    .exhausted = "Pistol Bullets is Exhausted.. !!!",
    .found = "15 Pistol Bullets found...",
    .emptyClip = &Clips::PlayerPistolSoundEmpty,
    .shotClip = &Clips::PlayerPistolSound,
    .muzzle = &Player::PistolVfx,
    .muzzleField = "PistolVfx",
    .impact = &Player::ImpactPistolVfx,
    .impactField = "ImpactPistolVfx",
    .damage = 40,
    .reach = 10,
    .interval = 0.2f,
    .reminder = &Player::ASEmptyPistolBulletTime,
};

const Player::Gun Player::kShotGun{
    .property = "ShotGun",
    .counter = &Player::txtShotGunBullets,
    .counterField = "txtShotGunBullets",
    .zero = &Player::ImageShotBulletZero,
    .zeroField = "ImageShotBulletZero",
    .count = &Player::ImageShotBulletCount,
    .countField = "ImageShotBulletCount",
    .replenishing = &Player::InsShotGunBullet,
    .pickup = &Player::ShotGunBullets,
    .exhausted = "Shot Gun Bullets is Exhausted.. !!!",
    .found = "15 Shot Gun Bullets found...",
    .emptyClip = &Clips::PlayerShotGunSoundEmpty,
    .shotClip = &Clips::PlayerShotGunSound,
    .muzzle = &Player::ShotGunVfx,
    .muzzleField = "ShotGunVfx",
    .impact = &Player::ImpactShotGunVfx,
    .impactField = "ImpactShotGunVfx",
    .damage = 60,
    .reach = 7,
    .interval = 0.36f,
    .reminder = &Player::ASEmptySGBulletTime,
};

void Player::Shoot() {
    if (Dead) return;
    if (drink) {
        ShowAlert("Now Your Body Getting Energy...");
        return;
    }
    if (PunchAttack || punch) {
        ShowAlert("Power Attack is Running ... !!!");
        return;
    }
    // The shotgun flag wins when both are set.
    const Gun* gun = rifle ? &kShotGun : pistol ? &kPistol : nullptr;
    if (gun && !SpendBullet(*gun)) return;
    ResolveShot(gun);
    StartShootingTime();
}

bool Player::SpendBullet(const Gun& gun) {
    const int n = CounterValue(this->*gun.counter, gun.counterField);
    if (n <= 0) {
        ShowAlert(gun.exhausted);
        Need(PlayerActionAudioSource, "PlayerActionAudioSource").PlayOneShot(*gun.emptyClip);
        return false;
    }
    shooting = true;
    Need(anim, "anim").SetBool("Back", true);

    Need(this->*gun.counter, gun.counterField).text = std::to_string(n - 1);
    const int left = CounterValue(this->*gun.counter, gun.counterField);
    DrainAttackinDB(gun.property, left);
    if (left <= 0) {
        Need(this->*gun.zero, gun.zeroField).SetActive(true);
        Need(this->*gun.count, gun.countField).SetActive(false);
    }

    // One replenishment pickup at a time per gun: collecting it clears the flag.
    if (left <= kReplenishAt && !(this->*gun.replenishing)) {
        this->*gun.replenishing = true;
        ToolAllocation(this->*gun.pickup);
        tv::Object& box = Need(AlertGo, "AlertGo");
        box.SetActive(false);
        tv::AudioSource& canvas = Need(CanvasAudio, "CanvasAudio");
        if (!canvas.isPlaying()) canvas.PlayOneShot(Clips::PlayerEventuallySound);
        Need(AlertText, "AlertText").text = gun.found;
        box.SetActive(true);
    }

    Need(this->*gun.muzzle, gun.muzzleField).Play();
    Need(PlayerActionAudioSource, "PlayerActionAudioSource").PlayOneShot(*gun.shotClip);
    return true;
}

void Player::ResolveShot(const Gun* gun) {
    tv::RaycastHit hit;
    if (Aim(hit, kShotReach, kShotLayers, tv::QueryTriggerInteraction::Ignore)) {
        tv::Object& struck = *hit.gameObject();
        if (struck.CompareTag(names::tag::Enemy)) {
            if (!gun) return;
            Target* health = struck.GetComponentInParent<Target>();
            if (!health)
                throw std::runtime_error("the zombie \"" + struck.path() +
                                         "\" has no Target to take the shot");
            const tv::Handle<tv::Object> zombie = &struck;
            health->TakeDamage(gun->damage);
            // The blood rides on the zombie; if the hit removed it, the blood stays where it was.
            PlaceEffect(PistolBloodVfx, "PistolBloodVfx", hit, zombie.get());
            return;
        }
        if (struck.CompareTag(names::tag::Barrel)) {
            ShootBarrel(struck, hit, ImpactExploationVfx, *this);
            return;
        }
        if (struck.CompareTag(names::tag::TriggerBlock)) {
            Need(CanvasAudio, "CanvasAudio").PlayOneShot(Clips::PlayerImportantAlertSound);
            ShowAlert("go inside the \"help zone\"...!!");
        }
        if (gun) PlaceEffect(this->*gun->impact, gun->impactField, hit, nullptr);
        return;
    }
    if (Aim(hit, kFarReach, kFarLayers, tv::QueryTriggerInteraction::UseGlobal) && gun) {
        PlaceEffect(this->*gun->impact, gun->impactField, hit, nullptr);
    }
}

bool Player::Aim(tv::RaycastHit& hit, float length, int layerMask,
                 tv::QueryTriggerInteraction triggers) const {
    const tv::Transform& view = Need(cam, "cam").transform();
    return tv::Physics::Raycast(view.position(), view.forward(), hit, length, layerMask, triggers);
}

bool Player::AimAutomatically() {
    if (Aim(hitting, kFarReach, kShotLayers, tv::QueryTriggerInteraction::Ignore)) return true;
    hitting = tv::RaycastHit{};
    return false;
}

void Player::PlaceEffect(const tv::Handle<tv::Object>& effect, const char* field, const tv::RaycastHit& hit,
                         tv::Object* parent) {
    tv::Object& copy =
        tv::Instantiate(Need(effect, field), hit.point, tv::math::LookRotation(hit.normal), parent);
    tv::Destroy(&copy, kEffectSeconds);
}

tv::Sequence Player::ShootingTime() {
    co_await tv::Wait(kPoseSeconds);
    Need(anim, "anim").SetBool("Back", false);
    shooting = false;
}

void Player::Fun_AutoShoot() {
    if (!AutoShoot) {
        ShowCrossAim(false);
        return;
    }
    // The hand never aims; a value other than 1 to 3 keeps the last gun's reach and interval.
    if (wepon == 1) return;
    const Gun* gun = wepon == 2 ? &kPistol : wepon == 3 ? &kShotGun : nullptr;
    if (gun) {
        if (CounterValue(this->*gun->counter, gun->counterField) <= 0) {
            AutoShootReminder(*gun);
            return;
        }
        HitRatio = gun->reach;
        BulletTime = gun->interval;
    }
    if (drink || punch || PunchAttack) return;

    if (!AimAutomatically()) {
        ShowCrossAim(false);
        return;
    }
    tv::Object& seen = *hitting.gameObject();
    const bool zombie = seen.CompareTag(names::tag::Enemy);
    if (zombie || seen.CompareTag(names::tag::Barrel)) {
        BulletExitDuration += static_cast<float>(tv::Time::deltaTime);
        if (BulletExitDuration < BulletTime) return;
        const glm::vec3 a = seen.transform().position();
        const glm::vec3 b = transform().position();
        const float d = glm::distance(glm::vec2(a.x, a.y), glm::vec2(b.x, b.y));
        // A zombie must still stand, a barrel must still be whole.
        bool worth = false;
        if (zombie) {
            const Target* health = seen.GetComponent<Target>();
            worth = health && health->Health >= 1;
        } else {
            const BarrelScript* barrel = seen.GetComponent<BarrelScript>();
            worth = barrel && !barrel->Bullethit;
        }
        if (d < HitRatio && worth) {
            ShowCrossAim(false);
            Shoot();
            BulletExitDuration = 0;
        } else {
            // The time gathered stays: a target coming into reach is fired at at once.
            ShowCrossAim(true);
        }
    } else {
        ShowCrossAim(seen.CompareTag(names::tag::TriggerBlock));
    }
}

void Player::AutoShootReminder(const Gun& gun) {
    if (!AimAutomatically()) return;
    const tv::Object& seen = *hitting.gameObject();
    if (!seen.CompareTag(names::tag::Enemy) && !seen.CompareTag(names::tag::Barrel)) return;
    float& timer = this->*gun.reminder;
    timer += static_cast<float>(tv::Time::deltaTime);
    if (timer > 2.5f) {
        ShowAlert(gun.exhausted);
        Need(PlayerActionAudioSource, "PlayerActionAudioSource").PlayOneShot(*gun.emptyClip);
        timer = 0;
    }
}

void Player::ShowCrossAim(bool shown) {
    tv::Object& marker = Need(CrossAim, "CrossAim");
    if (marker.activeSelf() != shown) marker.SetActive(shown);
}

void Player::ShowAlert(const std::string& message) {
    tv::Object& box = Need(AlertGo, "AlertGo");
    box.SetActive(false);
    Need(AlertText, "AlertText").text = message;
    box.SetActive(true);
}
