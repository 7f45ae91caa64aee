// The punch states of the player's step: while the animator plays a punch the blows land, the
// fists glow and the jump button hides; the first step after it settles the punch.
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "player/PlayerAtack.h"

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
