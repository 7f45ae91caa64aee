#pragma once
// The shape an object occupies for physics: solid (bodies rest on it and push against it) or a
// trigger volume (reports overlaps, pushes nothing). A collider on an object with a Rigidbody,
// or on any descendant of one, moves with that body; a collider with no body above it is
// static. The object's layer (0–31) decides what it meets (Physics::IgnoreLayerCollision) and
// which queries see it.
//
// Trigger events: a pair reports when at least one side is a trigger and at least one side
// belongs to a rigid body (dynamic or kinematic). OnTriggerEnter comes in the step the overlap
// begins, OnTriggerStay in every later step while it lasts, OnTriggerExit in the step they part.
// Each goes to every component of both colliders' objects (and of the body's object, when the
// collider sits on a child), disabled components included. Deactivating, disabling or
// destroying either side ends the overlap silently; reactivating while overlapping gives a new
// OnTriggerEnter.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Watched.h"
#include "platform/physics/Bounds.h"

namespace tv {

class Rigidbody;
namespace detail {
struct ColliderRecord;
}

class Collider : public Component {
public:
    Watched<bool> isTrigger = false;  ///< a trigger volume: overlaps are reported, nothing is pushed
    /// Offset of the shape from the object's origin, in local space.
    Watched<glm::vec3> center{glm::vec3(0.0f)};

    enum class Kind { Box, Sphere, Capsule, Mesh };
    virtual Kind kind() const = 0;

    /// World-space box around the shape, from the current transform.
    virtual Bounds bounds() const;
    /// The enabled rigid body on this object or its nearest ancestor that has one; null when static.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Bounds in the object's local space; bounds() turns them into a world box by default.
    virtual Bounds localBounds() const = 0;
    /// Largest absolute component of the object's world scale.
    float maxScale() const;

private:
    friend class PhysicsWorld;
    friend struct detail::ColliderRecord;
    detail::ColliderRecord* record_ = nullptr;  // set while the collider is in the physics world
};

}  // namespace tv
