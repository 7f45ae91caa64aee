#pragma once
// An explosive barrel: a rigid body held by its constraints, a trigger volume and a fire among
// its children. While whole it burns the player who stands in it; the first bullet frees the
// body (the shot does that) and HitBarrel knocks it away, turns it and puts the fire out. A burst
// barrel can still be shot and pushed, but burns and bursts no more.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {
class Collider;
class Object;
class Rigidbody;
class Transform;
}  // namespace tv

class BarrelScript final : public tv::Component {
    friend struct tv::TypeDescriber<BarrelScript>;

  public:
    bool Bullethit = false;  ///< the barrel has burst

    /// A bullet met the barrel where `BulletTransform` (the explosion object) stands: pushes the
    /// barrel away from it and turns it, 50 degrees at the burst, 25 at every later hit.
    void HitBarrel(const tv::Transform& BulletTransform);
    /// The barrel's rigid body, or an error naming the barrel.
    tv::Rigidbody& Body() const;

    void Start() override;
    void OnTriggerStay(tv::Collider& other) override;

  private:
    glm::vec3 MoveDirectionPush{0.0f};  ///< the last push, not normalised (y is 0.3)

    /// HitBarrel by name (`call`): the operation table passes objects, not transforms.
    void HitBarrelBy(tv::Object& bullet);
};
