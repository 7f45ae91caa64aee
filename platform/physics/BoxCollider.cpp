/*
 * Registers the box's size on top of the shared collider fields.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scenefile/Fields.h"

using tv::BoxCollider;

TV_REGISTER_COMPONENT(BoxCollider) {
    t.Base<tv::Collider>();
    t.Field("size", &BoxCollider::size);
}
