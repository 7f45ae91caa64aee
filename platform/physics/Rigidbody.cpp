/*
 * Passes reads and writes between the component, its transform and the Bullet body behind record_.
 * Velocity setters and WakeUp reach Bullet at once, while forces, torques and moves only gather in
 * members until the physics step takes them. Reads come from Bullet while the body's node is in
 * the world, and otherwise from the stored velocities or the transform.
 */
#include "platform/physics/Rigidbody.h"

#include <vector>

#include "platform/physics/WorldImpl.h"
#include "platform/scenefile/Fields.h"

using tv::Rigidbody;

TV_REGISTER_COMPONENT(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("constraints", &Rigidbody::constraints);
    t.Computed("velocity", [](const Rigidbody& r) {
        glm::vec3 v = r.velocity();
        return std::vector<float>{v.x, v.y, v.z};
    });
    t.Computed("angularVelocity", [](const Rigidbody& r) {
        glm::vec3 v = r.angularVelocity();
        return std::vector<float>{v.x, v.y, v.z};
    });
    t.Computed("sleeping", [](const Rigidbody& r) { return r.IsSleeping(); });
}

namespace tv {
namespace {
// A record can exist while its node is out of the world, so both are checked; callers take null as
// "not simulated".
btRigidBody* Simulated(detail::BodyRecord* r) {
    return r && r->node.inWorld ? r->rb() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
    Engine::Current().GetSystem<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* world = Engine::Current().FindSystem<PhysicsWorld>()) world->Remove(*this);
    // Pushes meant for the active body do not wait for its return.
    force_ = impulse_ = torque_ = angularImpulse_ = angularAcceleration_ = angularVelocityChange_ =
        glm::vec3(0.0f);
    movePosition_.reset();
    moveRotation_.reset();
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* rb = Simulated(record_)) return bullet::ToGlm(rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // Stored even when Bullet is not touched, so a velocity set outside the world is what
    // velocity() returns there.
    velocity_ = v;
    if (btRigidBody* rb = Simulated(record_); rb && !record_->kinematic) {
        rb->setLinearVelocity(bullet::ToBt(v));
        // Setting a velocity does not wake a Bullet body; without this a sleeping one would stay
        // put.
        rb->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* rb = Simulated(record_)) return bullet::ToGlm(rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (btRigidBody* rb = Simulated(record_); rb && !record_->kinematic) {
        rb->setAngularVelocity(bullet::ToBt(w));
        rb->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: 3 m/s² on 2 kg adds 6 N, which divided by the
            // mass gives 3 again.
            force_ += force * mass.get();
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            impulse_ += force * mass.get();
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Kept apart from torque_, since turning it into a torque would take the inertia, not
            // just the mass.
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // A later call before the step replaces the earlier one; moves do not add up as forces do.
    movePosition_ = position;
}
void Rigidbody::MoveRotation(const glm::quat& rotation) {
    moveRotation_ = glm::normalize(rotation);
}

glm::vec3 Rigidbody::position() const {
    btRigidBody* rb = Simulated(record_);
    // A transform moved since the last step is where the body goes next.
    if (!rb || record_->version != transform().version()) return transform().position();
    const btTransform& frame = rb->getWorldTransform();
    // Bullet's frame sits at the centre of mass, so the turned offset is taken off. With com (0,
    // 1, 0), a quarter turn about z and the frame at (5, 0, 0), the offset is (-1, 0, 0) and the
    // result (6, 0, 0).
    return bullet::PositionOf(frame) - bullet::RotationOf(frame) * record_->com;
}

glm::quat Rigidbody::rotation() const {
    btRigidBody* rb = Simulated(record_);
    if (!rb || record_->version != transform().version()) return transform().rotation();
    return glm::normalize(bullet::RotationOf(rb->getWorldTransform()));
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* rb = Simulated(record_);
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // Passing true also activates static and kinematic objects, which Bullet otherwise skips.
    if (btRigidBody* rb = Simulated(record_)) rb->activate(true);
}

}  // namespace tv
