#include "player/GroundCheck.h"

#include "platform/scenefile/Fields.h"
#include "player/Player.h"

TV_REGISTER_COMPONENT(GroundCheck) {
    t.Static("count", &GroundCheck::count);
}

void GroundCheck::OnTriggerEnter(tv::Collider&) {
    ++count;
}

void GroundCheck::OnTriggerExit(tv::Collider&) {
    --count;
    // Whatever left: the decision looks at the player, not at the collider.
    Player::Find(*this).Playerfall();
}
