#pragma once
#include "platform/physics/Collider.h"

namespace tv {

/// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Watched<float> radius = 0.5f;  ///< metres before scale

    Bounds bounds() const override;
    Kind kind() const override { return Kind::Sphere; }

protected:
    Bounds localBounds() const override;
};

}  // namespace tv
