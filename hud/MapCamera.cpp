/*
 * Follows the tagged player by adding an offset measured once in Start to the player's current
 * position in each late update.
 */
#include "hud/MapCamera.h"

#include "hud/SceneNames.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(MapCamera) {
    t.State("PlayerTransform", &MapCamera::PlayerTransform);
    t.State("Difference", &MapCamera::Difference);
}

void MapCamera::Start() {
    tv::Object& player = tv::Object::RequireWithTag(names::tag::PlayerHeadGo, *this);
    PlayerTransform = player.handle();
    // A camera at (0, 30, 0) and a player at (2, 1, 5) give (-2, 29, -5).
    Difference = transform().position() - player.transform().position();
}

void MapCamera::LateUpdate() {
    const tv::Object& player = tv::Need(PlayerTransform, "MapCamera.PlayerTransform");
    transform().SetPosition(player.transform().position() + Difference);
}
