// The punch: the button only orders it from the animator; the punch states of the player's step
// follow the animator. While it plays a punch the blows land, the fists glow and the jump button
// hides; the first step after it settles the punch.
#include <string>

#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerAtack.h"

namespace {
constexpr float kComboWindow = 1;      ///< seconds after a press within which the next one combos
constexpr double kNormalPoseWait = 5;  ///< seconds before NormalPose puts the guns away
}  // namespace

void Player::Punch() {
    if (Dead) return;
    if (drink) {
        ShowAlert("Now Your Body Getting Energy...");
        return;
    }
    tv::Animator& animator = Need(anim, "anim");
    // A copy: the state's name changes as the animator moves on.
    const std::string state = animator.GetCurrentStateName();
    if (state == "CrossPunch" || state == "PunchCombo") return;

    if (CounterValue(txtPunchCount, "txtPunchCount") <= 0) {
        tv::AudioSource& canvas = Need(CanvasAudio, "CanvasAudio");
        ShowAlert("Punch Power is Exhausted.. !!!");
        if (!canvas.isPlaying()) canvas.PlayOneShot(GameSceneAudioSourceClips::PlayerPunchSoundEmpty);
        return;
    }
    tv::Object& pistolModel = Need(PistolGO, "PistolGO");
    tv::Object& rifleModel = Need(RifleGO, "RifleGO");
    pistolModel.SetActive(false);
    rifleModel.SetActive(false);
    pistol = false;
    rifle = false;
    punch = true;
    // Nothing is spent here: the step spends a power attack when a punch that landed ends.
    animator.SetTrigger(time > kComboWindow ? "punch" : "multipunch");
    time = 0;
}

tv::Sequence Player::NormalPose() {
    if (Dead) co_return;
    co_await tv::Wait(kNormalPoseWait);
    pistol = false;
    rifle = false;
}

void Player::PunchStates() {
    tv::ParticleSystem& left = Need(LeftPunchVfx, "LeftPunchVfx");
    tv::ParticleSystem& right = Need(RightPunchVfx, "RightPunchVfx");
    tv::Object& jumpButton = Need(JumpButton, "JumpButton");
    const std::string& state = Need(anim, "anim").GetCurrentStateName();

    if (state == "CrossPunch" || state == "PunchCombo") {
        if (jumpButton.activeSelf()) jumpButton.SetActive(false);
        if (!left.isPlaying()) left.Play();
        if (!right.isPlaying()) right.Play();
        PunchAttack = true;
        tv::AudioSource& action = Need(PlayerActionAudioSource, "PlayerActionAudioSource");
        if (state == "CrossPunch") {
            if (!action.isPlaying()) action.PlayOneShot(GameSceneAudioSourceClips::PlayerPunchSound);
        } else if (PunchTime >= 1) {
            // One punch sound per second of combo.
            action.PlayOneShot(GameSceneAudioSourceClips::PlayerPunchSound);
            PunchTime = 0;
        }
        return;
    }

    if (!jumpButton.activeSelf()) jumpButton.SetActive(true);
    if (PunchAttack) {
        PunchAttack = false;
        // A power attack is spent only when a blow landed.
        if (PlayerAtack::Punching) {
            PlayerAtack::Punching = false;
            const int remaining = CounterValue(txtPunchCount, "txtPunchCount") - 1;
            Need(txtPunchCount, "txtPunchCount").text = std::to_string(remaining);
            DrainAttackinDB("Punch", remaining);
        }
        if (CounterValue(txtPunchCount, "txtPunchCount") <= 0) {
            Need(ImagePunchZero, "ImagePunchZero").SetActive(true);
            Need(ImagePunchCount, "ImagePunchCount").SetActive(false);
        }
        punch = false;
        ArrangeWepon();
    }
    if (left.isPlaying()) left.Stop();
    if (right.isPlaying()) right.Stop();
}
