// A body's Bullet form: its solid colliders as one shape (a compound when there are several or
// one is offset), the centre of mass, the mass and the inertia, and the rigid body itself.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WorldImpl.h"

namespace tv {

using bullet::ToBt;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::kFriction;
using detail::Node;
using detail::SamePose;

// Brings the Bullet body in line with its component and member colliders. An existing btRigidBody
// is reused: taken out of the world, given its new shape, mass and pose, and put back, so pointers
// to it stay valid.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    Rigidbody& r = *b.rigidbody;
    const Transform& t = r.transform();
    // While the object exists Bullet holds the current velocities. They are copied to the
    // component first because they are written back near the end.
    if (b.node.object) {
        r.velocity_ = bullet::ToGlm(b.rb()->getLinearVelocity());
        r.angularVelocity_ = bullet::ToGlm(b.rb()->getAngularVelocity());
    }
    RemoveNode(b.node);

    // Sorting by serial makes the compound's child order, and the rounding of the sums below,
    // independent of the order in which members were added.
    std::sort(b.members.begin(), b.members.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    b.children.clear();
    b.followers.clear();
    for (ColliderRecord* m : b.members) (m->solidMember() ? b.children : b.followers).push_back(m);

    // Each child's pose in the body object's frame (metres, unrotated); the centre of mass is the
    // volume-weighted mean of the solid shapes' centres.
    const glm::vec3 objPos = t.position();
    const glm::quat objRot = t.rotation();
    const btTransform objInv = bullet::ToBt(objPos, objRot).inverse();
    std::vector<btTransform> poses;
    poses.reserve(b.children.size());
    float totalVolume = 0.0f;
    glm::vec3 com(0.0f);
    for (ColliderRecord* c : b.children) {
        poses.push_back(objInv * ColliderWorldPose(*c->collider));
        // The floor keeps the total above zero whenever there is a child, so the divisions by it
        // are defined. Volumes 1 and 3 at x = 0 and x = 4 give a centre at x = 3.
        const float v = std::max(c->volume, 1e-9f);
        com += bullet::PositionOf(poses.back()) * v;
        totalVolume += v;
    }
    b.com = totalVolume > 0.0f ? com / totalVolume : glm::vec3(0.0f);
    const btVector3 comBt = ToBt(b.com);

    const bool kinematic = r.isKinematic;
    if (!kinematic && !(r.mass > 0.0f)) {
        Log::Warning("Rigidbody on '" + r.gameObject().path() + "': mass " + std::to_string(r.mass) +
                     " is not positive; using a tiny mass");
    }
    // Written so that NaN also falls to the tiny mass.
    const float mass = r.mass > 1e-6f ? r.mass.get() : 1e-6f;
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btVector3 inertia(0, 0, 0);
    // An offset alone needs no compound: with one child the centre of mass is that child's
    // position, so its local pose is the identity. A turned child still needs one.
    const bool single =
        b.children.size() == 1 && SamePose(btTransform(poses[0].getRotation()), btTransform::getIdentity());
    if (single) {
        shape = b.children[0]->shape.get();
        b.children[0]->local = btTransform::getIdentity();
        if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    } else {
        compound =
            std::make_unique<btCompoundShape>(b.children.size() > 8, static_cast<int>(b.children.size()));
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            ColliderRecord* c = b.children[i];
            // Bullet takes a body's origin as its centre of mass, so the children are shifted to
            // put it there.
            c->local = btTransform(poses[i].getRotation(), poses[i].getOrigin() - comBt);
            compound->addChildShape(c->local, c->shape.get());
            if (kinematic) continue;
            // Each child's inertia, turned into the body frame (diagonal kept) and moved to the
            // centre of mass.
            const float m = mass * std::max(c->volume, 1e-9f) / totalVolume;
            btVector3 own;
            c->shape->calculateLocalInertia(m, own);
            const btMatrix3x3& rot = c->local.getBasis();
            const btVector3& d = c->local.getOrigin();
            for (int k = 0; k < 3; ++k) {
                const btVector3 row = rot.getRow(k);
                // Diagonal of R·I·Rᵀ. After a quarter turn about z, row 0 is (0, ±1, 0), so the
                // body's x inertia is the child's own y inertia.
                inertia[k] +=
                    row.x() * row.x() * own.x() + row.y() * row.y() * own.y() + row.z() * row.z() * own.z();
                // Parallel axis theorem: m times the squared distance from axis k. With m = 2 and
                // d = (3, 4, 0) this adds 32, 18 and 50.
                inertia[k] += m * (d.length2() - d[k] * d[k]);
            }
        }
        if (b.children.empty() && !kinematic) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        shape = compound.get();
    }

    if (!b.node.object) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        b.node.object = std::make_unique<btRigidBody>(info);
    } else {
        b.rb()->setCollisionShape(shape);
        b.rb()->setMassProps(kinematic ? 0 : mass, inertia);
    }
    b.compound = std::move(compound);  // the old one goes only now that nothing uses it
    btRigidBody& rb = *b.rb();
    // setMassProps(0) marks a body static; a kinematic one must not be.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, which a body
        // that was kinematic until now still has.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    // Bullet keeps this raw address, so the record must not move while the object exists.
    rb.setUserPointer(&b.node);

    Node& n = b.node;
    n.body = &b;
    n.collider = nullptr;
    n.trigger = false;
    n.dynamic = !kinematic;
    n.layers = 0;
    n.collidesWith = 0;
    // The node carries the union over its children: layers 0 and 3 give the bits 9.
    for (ColliderRecord* c : b.children) {
        n.layers |= 1u << c->layer;
        n.collidesWith |= Physics::CollisionMaskOf(c->layer);
    }
    b.kinematic = kinematic;
    b.mass = r.mass;

    const btTransform frame = BodyFrame(b);
    rb.setWorldTransform(frame);
    // The interpolation pose and velocities are set too, so nothing is extrapolated from the state
    // before the rebuild.
    rb.setInterpolationWorldTransform(frame);
    // The world-space inertia depends on both the new mass and the new rotation, so this follows
    // both.
    rb.updateInertiaTensor();
    const btVector3 v = kinematic ? btVector3(0, 0, 0) : ToBt(r.velocity_);
    const btVector3 w = kinematic ? btVector3(0, 0, 0) : ToBt(r.angularVelocity_);
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    rb.setInterpolationLinearVelocity(v);
    rb.setInterpolationAngularVelocity(w);
    AddNode(n);
    ApplyBodyFields(b, true);

    // Followers are stored relative to the finished body frame, which must be known before they
    // are placed.
    const btTransform frameInv = frame.inverse();
    for (ColliderRecord* f : b.followers) f->local = frameInv * ColliderWorldPose(*f->collider);
    PlaceFollowers(b);
    b.dirty = false;
    b.version = t.version();
}

}  // namespace tv
