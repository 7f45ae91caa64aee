/*
 * Hands a pickup's content to the player who touches it. On a trigger entry by the player, the
 * pickup looks its own tag up in a table whose rows hold the amount, the alert, the sound and the
 * `Player` members to change. The stock lives in the player's counter text, so the handler parses
 * that text, adds the amount and writes it back. It then swaps the "zero" and "count" displays and
 * destroys the pickup.
 */
#include "player/AddBullets.h"

#include <string>

#include "hud/GameSceneAudioSourceClips.h"
#include "hud/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace {

/// What one kind of pickup gives and how the display shows it.
struct Kind {
    const char* tag;
    tv::Handle<tv::Text> Player::*counter;
    // Goes with the handle to `Player::CounterValue`, so it has to name the same member as
    // `counter`.
    const char* counterField;
    // The alert text spells this number out too, so change both together.
    int amount;
    const char* alert;
    const tv::AudioClipRef* clip;
    bool Player::*onMap;  ///< the replenishment flag the pickup clears; null for none
    tv::Handle<tv::Object> Player::*zero;
    const char* zeroField;
    tv::Handle<tv::Object> Player::*count;
    const char* countField;
};

using Clips = GameSceneAudioSourceClips;
// One row per tag. A further kind of pickup needs a row here and no change to the handler.
const Kind kKinds[] = {
    {names::tag::ShotGunBullet, &Player::txtShotGunBullets, "txtShotGunBullets", 15,
     "You get 15 Shot Gun Bullets..!!", &Clips::PlayerGunReloadSound, &Player::InsShotGunBullet,
     &Player::ImageShotBulletZero, "ImageShotBulletZero", &Player::ImageShotBulletCount,
     "ImageShotBulletCount"},
    {names::tag::PistolBullet, &Player::txtPistolBullets, "txtPistolBullets", 15,
     "You get 15 Pistol Bullets..!!", &Clips::PlayerGunReloadSound, &Player::InsPistolBullet,
     &Player::ImagePistolBulletsZero, "ImagePistolBulletsZero", &Player::ImagePistolBulletCount,
     "ImagePistolBulletCount"},
    {names::tag::PowerAttack, &Player::txtPunchCount, "txtPunchCount", 3, "You get 3 Power Attacks..!!",
     &Clips::PlayerPunchSoundEmpty, nullptr, &Player::ImagePunchZero, "ImagePunchZero",
     &Player::ImagePunchCount, "ImagePunchCount"},
};

}  // namespace

TV_REGISTER_COMPONENT(AddBullets) {
    t.State("ExistBulletsCount", &AddBullets::ExistBulletsCount);
    t.State("PlayerEnter", &AddBullets::PlayerEnter);
}

void AddBullets::Start() {
    PlayerEnter = false;
}

void AddBullets::OnTriggerEnter(tv::Collider& other) {
    if (!other.CompareTag(names::tag::Player)) return;
    ExistBulletsCount = 0;
    Player& player = Player::Of(other, *this);
    // Set once the content is given, so a second entry before the object is gone adds nothing.
    if (!PlayerEnter) {
        for (const Kind& kind : kKinds) {
            // Tests the pickup's own tag, not the collider's. With no matching row nothing is
            // given, yet the pickup is still destroyed below.
            if (!CompareTag(kind.tag)) continue;
            // A counter that holds no number ends the touch here, and the pickup stays.
            ExistBulletsCount = Player::CounterValue(player.*kind.counter, kind.counterField);
            player.ShowAlert(kind.alert);
            // The stock was read above and is written back just below: a counter of "7" and a row
            // of 15 leave "22".
            tv::Need(player.CanvasAudio, "Player.CanvasAudio").PlayOneShot(*kind.clip);
            (player.*kind.counter)->text = std::to_string(ExistBulletsCount + kind.amount);
            if (kind.onMap) player.*kind.onMap = false;
            tv::Need(player.*kind.zero, std::string("Player.") + kind.zeroField).SetActive(false);
            tv::Need(player.*kind.count, std::string("Player.") + kind.countField).SetActive(true);
            PlayerEnter = true;
        }
    }
    tv::Destroy(&gameObject());
}
