/*
 * Sorts whatever enters the volume into player, person or zombie and hands each its own
 * consequence: a fall check, a flag or fatal damage.
 */
#include "player/GroundObjTrigger.h"

#include "enemies/Target.h"
#include "hud/SceneNames.h"
#include "people/People.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(GroundObjTrigger) {}

namespace {
constexpr int kFallDamage = 100;  // all of a zombie's health
}  // namespace

void GroundObjTrigger::OnTriggerEnter(tv::Collider& other) {
    // Tags are tested first, so the player's colliders never reach the component lookups. Those
    // search upward through the parents, so a collider on a child object still finds its owner.
    if (other.CompareTag(names::tag::Player) || other.CompareTag(names::tag::PlayerHeadGo)) {
        Player::Of(other, *this).Playerfall();
    } else if (People* person = other.gameObject().GetComponentInParent<People>()) {
        // Put back at its respawn point in its next step.
        person->TriggerGroundObject = true;
    } else if (Target* zombie = other.gameObject().GetComponentInParent<Target>()) {
        zombie->TakeDamage(kFallDamage);
    }
}
