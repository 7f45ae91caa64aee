#include "hud/MapCamera.h"

#include <stdexcept>

#include "hud/PlayerLookup.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(MapCamera) {
    t.State("PlayerTransform", &MapCamera::PlayerTransform);
    t.State("Difference", &MapCamera::Difference);
}

void MapCamera::Start() {
    tv::Object& player = hud::FindPlayerObject("the minimap camera");
    PlayerTransform = player.handle();
    Difference = transform().position() - player.transform().position();
}

void MapCamera::LateUpdate() {
    tv::Object* player = PlayerTransform.get();
    if (!player) throw std::runtime_error("the player that the minimap camera follows is gone");
    transform().SetPosition(player->transform().position() + Difference);
}
