#include "people/SafeZoneClearing.h"

#include "hud/SceneNames.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(SafeZoneClearing) {
    t.Field("HalfWidth", &SafeZoneClearing::HalfWidth);
    t.Field("Front", &SafeZoneClearing::Front);
    t.Field("Back", &SafeZoneClearing::Back);
    t.Computed("hidden", [](const SafeZoneClearing& c) { return static_cast<int>(c.hidden_.size()); });
}

// The house is placed (and moved) by the level's missions between frames; late in the frame it
// has its new spot, before the next physics step.
void SafeZoneClearing::LateUpdate() {
    const tv::Transform& house = transform();
    if (cleared_ && house.position() == clearedAt_ && house.rotation() == clearedFacing_ &&
        !LampHousesMoved())
        return;
    Restore();
    Clear();
    clearedAt_ = house.position();
    clearedFacing_ = house.rotation();
    cleared_ = true;
}

void SafeZoneClearing::OnDestroy() {
    Restore();
}

void SafeZoneClearing::Restore() {
    for (const tv::Handle<tv::Object>& h : hidden_) {
        if (tv::Object* o = h.get()) o->SetActive(true);
    }
    hidden_.clear();
}

// A defeat brings the player back and places every lamp house again.
bool SafeZoneClearing::LampHousesMoved() const {
    for (const Lamp& lamp : lamps_) {
        if (const tv::Object* o = lamp.object.get(); o && o->transform().position() != lamp.at) return true;
    }
    return false;
}

bool SafeZoneClearing::InTheWay(const glm::vec3& point, float reach) const {
    const glm::vec3 local = transform().InverseTransformPoint(point);
    return glm::abs(local.x) < HalfWidth + reach && local.z < Front + reach && local.z > -Back - reach;
}

void SafeZoneClearing::Clear() {
    const tv::Transform& house = transform();
    for (tv::Object* o : tv::Object::FindGameObjectsWithTag(names::tag::Obstacles)) {
        if (o->transform().IsChildOf(house)) continue;  // the house's own trees
        if (InTheWay(o->transform().position(), 0)) {
            o->SetActive(false);
            hidden_.push_back(o->handle());
        }
    }
    // A lamp house is large: it is in the way when its walls reach in, wherever its middle is.
    lamps_.clear();
    for (tv::Object* o : tv::Object::FindGameObjectsWithTag(names::tag::LampHouse)) {
        lamps_.push_back({o->handle(), o->transform().position()});
        float reach = 0;
        if (const tv::Collider* walls = o->GetComponent<tv::Collider>()) {
            const glm::vec3 e = walls->bounds().extents;
            reach = glm::length(glm::vec2(e.x, e.z));
        }
        if (InTheWay(o->transform().position(), reach)) {
            o->SetActive(false);
            hidden_.push_back(o->handle());
        }
    }
}
