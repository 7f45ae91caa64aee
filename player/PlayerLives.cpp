// Defeat: the player's death.
#include "platform/animation/Animator.h"
#include "player/Player.h"

void Player::PlayerDie() {
    if (Dead) return;
    Dead = true;
    Need(anim, "anim").SetTrigger("Dead");
    // The lose panel that follows two seconds later comes with the in-game panels.
}
