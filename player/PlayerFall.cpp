// The fall decision, made only at the moments a ground trigger fires: in the air without jumping
// starts a fall (its sound and the lose sequence, once per fall); standing or jumping again ends
// it. A fall that ends on lower ground still opens the lose panel: the sequence is never stopped.
#include "hud/GameSceneAudioSourceClips.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "player/Player.h"

namespace {
// Put at a new place (at the level's start, or brought back) the player drops 2 m onto it, while
// the ground volume it left and the things placed with it report their exits: that is no fall.
// A drop slowed by running or by what it brushes past can take longer: until the player first
// stands again, but never longer than kLongestSettle.
constexpr double kSettleSeconds = 1;
constexpr double kLongestSettle = 5;
}  // namespace

void Player::Playerfall() {
    tv::Animator& animator = Need(anim, "anim");
    if (IsGrounded() || jump || Jumping) {
        Settling = false;
        if (animator.GetCurrentStateName() == "Falling" || fall) {
            fall = false;
            animator.ResetTrigger("fall");
            animator.SetTrigger("IamBack");
        }
        return;
    }
    if (fall || tv::Time::time < PlacedTime + (Settling ? kLongestSettle : kSettleSeconds)) return;
    animator.ResetTrigger("IamBack");
    animator.SetTrigger("fall");
    fall = true;
    Need(PlayerActionAudioSource, "PlayerActionAudioSource")
        .PlayOneShot(GameSceneAudioSourceClips::PlayerFallSound);
    StartLoseTrigger();
}
