// Drinking a health drink: health back to full at once, the bottle in the hand for 2.9 s, during
// which the player neither moves, shoots nor punches and zombie blows do not hurt.
#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "player/HealthScript.h"
#include "player/Player.h"

namespace {
constexpr double kDrinkSeconds = 2.9;  // the length of the drinking animation
constexpr float kDrinkHealth = 100;
}  // namespace

void Player::Drink() {
    Need(PistolGO, "PistolGO").SetActive(false);
    Need(RifleGO, "RifleGO").SetActive(false);
    // A new drink may be placed at the next low-health hit.
    InsTonic = false;
    Need(TonicGO, "TonicGO").SetActive(true);
    tv::Animator& animator = Need(anim, "anim");
    animator.SetBool("Run", false);
    animator.SetTrigger("Drink");
    gameObject().Require<HealthScript>(*this).AddHealth(kDrinkHealth);
    drink = true;
    StartWaitDrink();
}

tv::Sequence Player::WaitDrink() {
    co_await tv::Wait(kDrinkSeconds);
    // A second drink during the first starts its own sequence; each ends drinking when its time is up.
    drink = false;
    Need(TonicGO, "TonicGO").SetActive(false);
    ArrangeWepon();
}
