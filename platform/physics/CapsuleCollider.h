#pragma once
#include "platform/physics/Collider.h"

namespace tv {

/// A capsule around `center`: a cylinder with half-sphere caps along one local axis. `height`
/// is the whole length, caps included; below 2 × radius the capsule is a sphere.
class CapsuleCollider : public Collider {
public:
    Watched<float> radius = 0.5f;  ///< metres before scale
    Watched<float> height = 2.0f;  ///< end to end along `direction`, caps included, metres before scale
    Watched<int> direction = 1;    ///< axis of the capsule: 0 = x, 1 = y, 2 = z

    Bounds bounds() const override;
    /// Radius in metres under an object scale (absolute values).
    float ScaledRadius(const glm::vec3& scale) const;
    /// Distance in metres between the centres of the two end spheres under an object scale.
    float ScaledSegment(const glm::vec3& scale) const;
    Kind kind() const override { return Kind::Capsule; }

protected:
    Bounds localBounds() const override;
};

}  // namespace tv
