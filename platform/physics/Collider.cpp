/*
 * Enters a collider into the physics world while it is enabled, finds the rigid body that carries
 * it, and measures it in world space. The world box comes from the local box that each shape class
 * supplies, so a new shape need only override localBounds.
 */
#include "platform/physics/Collider.h"

#include <array>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenefile/Fields.h"

using tv::Collider;

TV_REGISTER_COMPONENT(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Field("center", &Collider::center);
}

namespace tv {

void Collider::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    // The lookup may yield null, and then there is no world left to leave.
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, and a disabled body is passed over in favour
    // of one higher up.
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
            if (body->enabled()) return body;
        }
    }
    return nullptr;
}

float Collider::maxScale() const {
    glm::vec3 s = glm::abs(transform().lossyScale());
    return std::max(s.x, std::max(s.y, s.z));
}

Bounds Collider::bounds() const {
    const Bounds local = localBounds();
    const glm::mat4 m = transform().localToWorldMatrix();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 gives +x, -y, +z.
        glm::vec3 corner =
            local.center + local.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        if (first) {
            out = Bounds(p, glm::vec3(0.0f));
            first = false;
        } else {
            out.Encapsulate(p);
        }
    }
    return out;
}

}  // namespace tv
