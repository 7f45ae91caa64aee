#pragma once
// A body the physics step moves: dynamic (gravity, forces and contacts move it) or kinematic
// (moved by code only; it pushes dynamic bodies and counts as a body for trigger events). Its
// shape is made of the colliders on its object and on descendants without a body of their own.
//
// Each fixed step the world takes the transform's pose when it was changed outside physics (a
// teleport: velocity is kept), applies the forces added since the last step, simulates one step
// and writes the new pose back to the transform. Units: metres, kilograms, seconds, radians.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Watched.h"

namespace tv {

namespace detail {
struct BodyRecord;
}

enum class ForceMode {
    Force,           ///< newtons, spread over the next step: Δv = F·dt / m
    Acceleration,    ///< m/s², spread over the next step, mass ignored: Δv = a·dt
    Impulse,         ///< newton-seconds, at the next step: Δv = J / m
    VelocityChange,  ///< m/s, at the next step, mass ignored
};

/// Axes a body may not move along or turn about, in world space. Flags combine with |; scene
/// files give the sum (112 = FreezeRotation).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody : public Component {
public:
    Watched<float> mass = 1.0f;          ///< kilograms, > 0
    Watched<float> drag = 0.0f;          ///< linear damping per second: v /= 1 + drag·dt each step
    Watched<float> angularDrag = 0.05f;  ///< angular damping per second, as drag
    Watched<bool> useGravity = true;     ///< Physics::gravity pulls the body
    Watched<bool> isKinematic = false;   ///< moved by code only (transform, MovePosition); forces do nothing
    Watched<RigidbodyConstraints> constraints = RigidbodyConstraints::None;

    /// Metres per second, world space.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    /// Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    /// Added force or change, applied in the next fixed step at the centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// As AddForce, for turning: newton-metres (Force), rad/s² (Acceleration), N·m·s (Impulse), rad/s
    /// (VelocityChange).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// Moves the body to a world position in the next step: a kinematic body travels there with
    /// the matching velocity (pushing what it meets), a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    /// The body's world pose as physics holds it (the transform's until the body is in the world).
    glm::vec3 position() const;
    glm::quat rotation() const;

    /// True while the body rests and the step leaves it alone.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::BodyRecord;
    detail::BodyRecord* record_ = nullptr;  // set while the body is in the physics world
    glm::vec3 velocity_{0.0f};              // mirrors the simulated velocity; kept while outside the world
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};                  // newtons, until the next step
    glm::vec3 impulse_{0.0f};                // newton-seconds, until the next step
    glm::vec3 torque_{0.0f};                 // newton-metres, until the next step
    glm::vec3 angularImpulse_{0.0f};         // newton-metre-seconds
    glm::vec3 angularAcceleration_{0.0f};    // rad/s², inertia ignored
    glm::vec3 angularVelocityChange_{0.0f};  // rad/s, inertia ignored
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;
};

}  // namespace tv
