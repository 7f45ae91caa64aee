/*
 * Passes a touch by a collider tagged as the player to Player::Drink, then destroys the pickup;
 * other colliders are ignored.
 */
#include "player/TonicScript.h"

#include "hud/SceneNames.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(TonicScript) {}

void TonicScript::OnTriggerEnter(tv::Collider& other) {
    if (!other.CompareTag(names::tag::Player)) return;
    Player::Of(other, *this).Drink();
    tv::Destroy(&gameObject());
}
