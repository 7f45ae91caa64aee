/*
 * Keeps the player's hit points and sets off what follows from a change in them. Damage passes the
 * drink, warning and death thresholds in turn, then replays the blood splash and redraws the bar;
 * healing caps the points, clears the warning and redraws the bar. Alerts, sounds, the drink and
 * death all go through the `Player` on the same object.
 */
#include "player/HealthScript.h"

#include <algorithm>
#include <string>

#include "hud/GameSceneAudioSourceClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/scenefile/Fields.h"
#include "platform/ui/Image.h"
#include "player/Player.h"

namespace {

constexpr float kDrinkThreshold = 25;  // a health drink is placed at or below this
constexpr float kWarnThreshold = 15;   // the low-health warning at or below this
constexpr float kFullHealth = 100;     // healing never goes above this

}  // namespace

TV_REGISTER_COMPONENT(HealthScript) {
    t.Field("HealthImage", &HealthScript::HealthImage);
    t.Field("Hitpoint", &HealthScript::Hitpoint);
    t.State("maxHitpoint", &HealthScript::maxHitpoint);
    t.State("LastAlert", &HealthScript::LastAlert);

    t.Operation("UpdateHelthBar", &HealthScript::UpdateHelthBar);
    t.Operation("TakeDamage", &HealthScript::TakeDamage);
    t.Operation("AddHealth", &HealthScript::AddHealth);
}

void HealthScript::Start() {
    LastAlert = false;
    UpdateHelthBar();
}

void HealthScript::TakeDamage(float Damage) {
    Player& player = OwnPlayer();
    // A blow during a power punch is dropped whole: no points lost, no splash, no alert.
    if (player.PunchAttack) return;

    Hitpoint -= Damage;
    // All three may happen in one hit, in this order.
    if (Hitpoint <= kDrinkThreshold && !player.InsTonic) {
        // Raised before the drink is placed; while it stays up, further hits place no second one.
        // A hit of 20 at 30 points leaves 10, so the drink and the warning below both come from
        // that hit.
        player.InsTonic = true;
        player.ToolAllocation(player.Tonic);
        player.ShowAlert("One Health Drink is found..!!");
        tv::AudioSource& canvasAudio = tv::Need(player.CanvasAudio, "Player.CanvasAudio");
        if (!canvasAudio.isPlaying())
            canvasAudio.PlayOneShot(GameSceneAudioSourceClips::PlayerEventuallySound);
    }
    if (Hitpoint <= kWarnThreshold && !LastAlert) {
        // Unlike the drink's sound, this one does not wait for the audio source to be idle, so the
        // warning is heard even over another clip.
        tv::Need(player.CanvasAudio, "Player.CanvasAudio")
            .PlayOneShot(GameSceneAudioSourceClips::PlayerImportantAlertSound);
        player.ShowAlert("Your health is too low..!!");
        LastAlert = true;
    }
    if (Hitpoint <= 0) {
        // A hit of 25 at 10 points would leave −15, and the bar would get a negative scale.
        Hitpoint = 0;
        player.PlayerDie();
    }

    tv::Object& splash = tv::Need(player.PlayerBloodSplashScreen, "Player.PlayerBloodSplashScreen");
    // Switching it off first gives the splash a fresh activation even when an earlier blow left it
    // on.
    splash.SetActive(false);
    splash.SetActive(true);
    UpdateHelthBar();
}

void HealthScript::AddHealth(float Health) {
    Player& player = OwnPlayer();
    Hitpoint = std::min(Hitpoint + Health, kFullHealth);
    player.ShowAlert("Energy Restored..!!");
    tv::AudioSource& canvasAudio = tv::Need(player.CanvasAudio, "Player.CanvasAudio");
    if (!canvasAudio.isPlaying()) canvasAudio.PlayOneShot(GameSceneAudioSourceClips::PlayerEventuallySound);
    // Any healing rearms the warning, even if the points are still at or below 15, so the next hit
    // there warns again.
    if (LastAlert) LastAlert = false;
    UpdateHelthBar();
}

void HealthScript::UpdateHelthBar() {
    // 40 of 100 points scale the bar to 0.4 of its width.
    tv::Need(HealthImage, "HealthScript.HealthImage").transform().SetLocalScale({Hitpoint / maxHitpoint, 1, 1});
}

Player& HealthScript::OwnPlayer() const { return gameObject().Require<Player>(*this); }
