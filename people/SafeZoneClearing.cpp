#include "people/SafeZoneClearing.h"

#include "hud/SceneNames.h"
#include "platform/core/Object.h"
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
    if (cleared_ && house.position() == clearedAt_ && house.rotation() == clearedFacing_) return;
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

void SafeZoneClearing::Clear() {
    const tv::Transform& house = transform();
    for (tv::Object* o : tv::Object::FindGameObjectsWithTag(names::tag::Obstacles)) {
        if (o->transform().IsChildOf(house)) continue;  // the house's own trees
        const glm::vec3 local = house.InverseTransformPoint(o->transform().position());
        if (glm::abs(local.x) < HalfWidth && local.z < Front && local.z > -Back) {
            o->SetActive(false);
            hidden_.push_back(o->handle());
        }
    }
}
