/*
 * Registers the radius field and boxes the sphere in a cube two radii wide.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/scenefile/Fields.h"

using tv::SphereCollider;

TV_REGISTER_COMPONENT(SphereCollider) {
    t.Base<tv::Collider>();
    t.Field("radius", &SphereCollider::radius);
}

namespace tv {

Bounds SphereCollider::localBounds() const {
    return Bounds(center, glm::vec3(2.0f * radius));
}

Bounds SphereCollider::bounds() const {
    // A negative radius still gives a positive size: -0.5 at maxScale() 2 gives 1.
    const float r = std::abs(radius) * maxScale();
    return Bounds(transform().TransformPoint(center), glm::vec3(2.0f * r));
}

}  // namespace tv
