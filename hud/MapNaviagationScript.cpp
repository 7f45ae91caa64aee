/*
 * Places a minimap marker from two positions, its parent's and the player's, in each late update.
 * As a child it would otherwise move with its parent, so its world position is set anew each time.
 * Start must run first, since it finds the player and fixes the height.
 */
#include "hud/MapNaviagationScript.h"

#include <stdexcept>

#include "hud/SceneNames.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(MapNaviagationScript) {
    t.Field("YPostion", &MapNaviagationScript::YPostion);
    t.State("PlayerTransform", &MapNaviagationScript::PlayerTransform);
    t.State("DifferencePostion", &MapNaviagationScript::DifferencePostion);
    t.State("ClampPosition", &MapNaviagationScript::ClampPosition);
}

namespace {
constexpr float kNear = 10;    // metres: closer than this the marker sits on its target
constexpr float kReach = 25;   // metres: the farthest a marker sits from the player
}  // namespace

void MapNaviagationScript::Start() {
    PlayerTransform = tv::Object::RequireWithTag(names::tag::PlayerHeadGo, *this).handle();
    // Replaces any value the scene gave the field.
    YPostion = transform().position().y;
}

void MapNaviagationScript::LateUpdate() {
    const tv::Object& player = tv::Need(PlayerTransform, "MapNaviagationScript.PlayerTransform");
    tv::Transform* marked = transform().parent();
    if (!marked) throw std::runtime_error("the minimap marker \"" + gameObject().path() + "\" marks nothing (no parent)");
    const glm::vec3 p = marked->position();
    const glm::vec3 q = player.transform().position();
    if (glm::distance(p, q) > kNear) {
        DifferencePostion = p - q;
        // An offset of (30, 0, 40) is 50 long and becomes (15, 0, 20). Between 10 and 25 the
        // offset stays whole, so the marker still lands over its target.
        if (glm::length(DifferencePostion) > kReach) DifferencePostion = glm::normalize(DifferencePostion) * kReach;
        ClampPosition = q + DifferencePostion;
        transform().SetPosition(glm::vec3(ClampPosition.x, YPostion, ClampPosition.z));
    } else {
        transform().SetPosition(glm::vec3(p.x, YPostion, p.z));
    }
}
