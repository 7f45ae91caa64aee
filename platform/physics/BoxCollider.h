#pragma once
#include "platform/physics/Collider.h"

namespace tv {

/// A box centred on `center`, aligned with the object's axes.
class BoxCollider : public Collider {
public:
    Watched<glm::vec3> size{glm::vec3(1.0f)};  ///< edge lengths in local space, metres before scale

    Kind kind() const override { return Kind::Box; }

protected:
    Bounds localBounds() const override { return Bounds(center, size); }
};

}  // namespace tv
