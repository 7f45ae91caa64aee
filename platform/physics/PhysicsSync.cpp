// Bringing Bullet up to date with the scene: owners, layers, poses and body fields. Shapes are
// built in ColliderShapes.cpp, bodies and their masses in BodyMass.cpp.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Stats.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WorldImpl.h"

namespace tv {

using bullet::ToBt;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::kFriction;
using detail::MakeShapeKey;
using detail::Node;
using detail::SamePose;
using detail::ShapeKey;

namespace {

int ClampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}

// Damping Bullet applies as v *= (1 - d)^dt, chosen so one step divides v by 1 + drag·dt.
btScalar DampingFor(float drag, double dt) {
    if (!(drag > 0.0f) || !(dt > 0.0)) return 0;
    return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

// RefreshCollider's "nothing to do" for a collider that stands still with its fields as they
// were, read straight off the component (the whole sync asks it of every collider every step).
// False leaves the answer to RefreshCollider; mesh colliders always go there.
inline bool Settled(const ColliderRecord& r) {
    if (r.dirty || !r.ownerKnown || !r.scaleHolds) return false;
    const Object& o = *r.object;
    if (o.transform().version() != r.version || o.layer != r.layer) return false;
    return detail::ShapeFieldsHold(*r.collider, r.key);
}

// RefreshBody's "nothing to do": a body not placed since, its members where they were, and
// its fields as applied (what ApplyBodyFields compares).
inline bool Settled(const BodyRecord& b, double stepSeconds) {
    if (b.dirty || b.checkChildren) return false;
    const Rigidbody& r = *b.rigidbody;
    if (r.isKinematic != b.kinematic || (!b.kinematic && r.mass != b.mass)) return false;
    if (r.transform().version() != b.version) return false;
    if (r.useGravity != b.gravity || Physics::gravity != b.gravityValue) return false;
    if (static_cast<int>(r.constraints.get()) != b.constraints) return false;
    return r.drag == b.drag && r.angularDrag == b.angularDrag && stepSeconds == b.dampingStep;
}

}  // namespace

void PhysicsWorld::Impl::SyncIfNeeded() {
    if (!OnlyMovesSinceSync()) {
        Sync();
    } else if (Transform::anyVersion() != syncedTransforms) {
        SyncMoved();
    }
}

bool PhysicsWorld::Impl::OnlyMovesSinceSync() const {
    // Collider, body and layer fields are watched; the moved log names every transform changed.
    return world && !pending && !layersChanged && !alwaysLook && WatchedChanges() == syncedChanges &&
           Physics::gravity == syncedGravity && stepSeconds == syncedStep;
}

PhysicsWorld::Impl::Role PhysicsWorld::Impl::RoleOf(const Component& c) {
    const ComponentType* type = &c.type();
    auto& recent = recentRoles[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recentRoles.size()];
    if (recent.first == type) return recent.second;
    auto [at, fresh] = roles.try_emplace(type, Role::None);
    if (fresh) {
        at->second = dynamic_cast<const Collider*>(&c)    ? Role::Collider
                     : dynamic_cast<const Rigidbody*>(&c) ? Role::Body
                                                          : Role::None;
    }
    recent = {type, at->second};
    return at->second;
}

void PhysicsWorld::Impl::SyncMoved() {
    // Queries run between the game's moves (a zombie steps, then looks ahead): each visits only
    // what moved, so a crowd's queries cost what the crowd moves, not the whole scene each time.
    movedScratch.assign(Transform::moved().begin(), Transform::moved().end());
    Transform::ClearMoved();
    movedBodies.clear();
    structural = false;
    for (Transform* t : movedScratch) {
        for (const auto& c : t->gameObject().components()) {
            const Role role = RoleOf(*c);
            if (role == Role::Collider) {
                if (ColliderRecord* r = static_cast<Collider*>(c.get())->record_) {
                    RefreshCollider(*r);
                    if (r->owner) movedBodies.push_back(r->owner);
                }
            } else if (role == Role::Body) {
                if (BodyRecord* b = static_cast<Rigidbody*>(c.get())->record_) movedBodies.push_back(b);
            }
        }
    }
    if (structural) {
        Sync();  // an owner changed: its old and new bodies are rebuilt with everything else
        return;
    }
    // Bodies after their colliders, in the order the whole sync takes them.
    std::sort(movedBodies.begin(), movedBodies.end(),
              [](const BodyRecord* a, const BodyRecord* b) { return a->index < b->index; });
    movedBodies.erase(std::unique(movedBodies.begin(), movedBodies.end()), movedBodies.end());
    for (BodyRecord* b : movedBodies) RefreshBody(*b);
    syncedTransforms = Transform::anyVersion();
    syncedReparents = Transform::reparentVersion();
}

void PhysicsWorld::Impl::Sync() {
    // A world that held objects and was emptied (a scene change) starts afresh, so that runs
    // with the same set-up give the same results.
    bool rebuildAll = layersChanged;  // the pair cache keeps the old matrix's verdicts
    if (!world) {
        BuildBulletWorld();
        rebuildAll = true;
    } else if (used && world->getNumCollisionObjects() == 0) {
        DestroyBulletWorld();
        BuildBulletWorld();
        rebuildAll = true;  // whatever is left goes into the new world
    }
    if (rebuildAll) {
        layersChanged = false;
        for (auto& r : colliders) r->dirty = true;
        for (auto& b : bodies) b->dirty = true;
    }
    for (auto& b : bodies) {
        if (!b->justAdded) continue;
        b->justAdded = false;
        for (Collider* c : b->rigidbody->gameObject().GetComponentsInChildren<Collider>()) {
            if (c->record_) c->record_->ownerKnown = false;
        }
    }
    Transform::ClearMoved();  // everything is looked at
    alwaysLook = false;
    // The check reads each record, its collider, object and transform, scattered in memory:
    // what the next ones need is fetched while this one is looked at.
    constexpr std::size_t kAhead = 6;
    const std::size_t n = colliders.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) {
            const ColliderRecord* next = colliders[i + 2 * kAhead].get();
            __builtin_prefetch(&next->collider);
            __builtin_prefetch(&next->version);
            __builtin_prefetch(&next->key.center);
        }
        if (i + kAhead < n) {
            const ColliderRecord* next = colliders[i + kAhead].get();
            __builtin_prefetch(next->collider);
            __builtin_prefetch(&next->collider->center);
            __builtin_prefetch(&next->object->layer);
            // The version sits between these two in the transform.
            const char* t = reinterpret_cast<const char*>(&next->object->transform());
            __builtin_prefetch(t + 64);
            __builtin_prefetch(t + 96);
        }
        ColliderRecord& r = *colliders[i];
        if (!Settled(r)) {
            RefreshCollider(r);
            // These are never settled: their checks cannot wait for a move or a watched change.
            if (r.key.kind == Collider::Kind::Mesh || !r.scaleHolds) alwaysLook = true;
        }
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = *bodies[i];
        if (!Settled(b, stepSeconds)) RefreshBody(b);
    }
    pending = false;
    structural = false;
    syncedTransforms = Transform::anyVersion();
    syncedReparents = Transform::reparentVersion();
    syncedChanges = WatchedChanges();
    syncedGravity = Physics::gravity;
    syncedStep = stepSeconds;
    Stats::bodies = static_cast<std::uint32_t>(world->getNumCollisionObjects());
}

BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
            if (body->record_) return body->record_;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::SetOwner(ColliderRecord& r, BodyRecord* owner) {
    structural = true;
    if (BodyRecord* old = r.owner) {
        old->members.erase(std::remove(old->members.begin(), old->members.end(), &r), old->members.end());
        DetachBody(*old);
    }
    RemoveNode(r.node);
    r.owner = owner;
    r.node.body = owner;
    if (owner) {
        owner->members.push_back(&r);
        owner->dirty = true;
    }
    r.dirty = true;
}

void PhysicsWorld::Impl::RefreshCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    const Transform& t = c.transform();
    const bool moved = t.version() != r.version;
    // Most colliders stand still and keep their shape and layer: the whole sync asks this of
    // every one of them every step.
    if (!moved && !r.dirty && r.ownerKnown && ClampLayer(c.gameObject().layer) == r.layer &&
        detail::ShapeKeyHolds(c, r.key.scale, r.key))
        return;
    // Only a re-parenting moves a collider to another body (bodies joining or leaving mark
    // the colliders concerned).
    if (!r.ownerKnown || (moved && Transform::reparentVersion() != syncedReparents)) {
        BodyRecord* owner = FindOwner(c);
        if (owner != r.owner) SetOwner(r, owner);
        r.ownerKnown = true;
    }
    const glm::vec3 scale = moved ? glm::abs(t.lossyScale()) : r.key.scale;
    if (!detail::ShapeKeyHolds(c, scale, r.key)) {
        r.key = MakeShapeKey(c, scale);
        r.scaleHolds = r.key.scale == r.key.scale;
        r.dirty = true;
    }
    const int layer = ClampLayer(c.gameObject().layer);
    if (layer != r.layer) {
        r.layer = layer;
        r.dirty = true;  // added again: the pair cache keeps the old layer's verdicts
    }
    if (r.dirty) {
        RebuildCollider(r);
    } else if (moved) {
        if (r.owner) {
            r.owner->checkChildren = true;
        } else {
            PlaceStatic(r);
        }
    }
    r.version = t.version();
}

void PhysicsWorld::Impl::RebuildCollider(ColliderRecord& r) {
    if (!r.hasShape || !(r.built == r.key)) {
        ReleaseShape(r);
        BuildShape(r);
    }
    Node& n = r.node;
    RemoveNode(n);
    if (r.owner) r.owner->dirty = true;  // its members or their roles changed
    if (!r.solidMember()) {
        if (!n.object) n.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *n.object;
        o.setCollisionShape(r.shape.get());
        o.setUserPointer(&n);
        o.setFriction(kFriction);
        n.collider = &r;
        n.body = r.owner;
        n.trigger = r.key.trigger;
        n.dynamic = false;
        n.layers = 1u << r.layer;
        n.collidesWith = Physics::CollisionMaskOf(r.layer);
        int flags = r.key.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |= r.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // Asleep but for the step after it joins or moves (WakeNode): the step neither re-boxes
        // it nor tests it again against what sleeps, whose contacts with it stay as they were.
        o.forceActivationState(ISLAND_SLEEPING);
        const btTransform pose = ColliderWorldPose(*r.collider);
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        AddNode(n);
        WakeNode(n);
    }
    r.dirty = false;
}

btTransform PhysicsWorld::Impl::ColliderWorldPose(const Collider& c) const {
    const Transform& t = c.transform();
    return bullet::ToBt(t.TransformPoint(c.center), t.rotation());
}

void PhysicsWorld::Impl::PlaceStatic(ColliderRecord& r) {
    if (!r.node.object) return;
    if (r.node.inWorld) WakeAround(*r.node.object);
    const btTransform pose = ColliderWorldPose(*r.collider);
    r.node.object->setWorldTransform(pose);
    r.node.object->setInterpolationWorldTransform(pose);
    if (r.node.inWorld) {
        world->updateSingleAabb(r.node.object.get());
        WakeAround(*r.node.object);
    }
    WakeNode(r.node);
}

btTransform PhysicsWorld::Impl::BodyFrame(const BodyRecord& b) const {
    const Transform& t = b.rigidbody->transform();
    const glm::quat q = t.rotation();
    return bullet::ToBt(t.position() + q * b.com, q);
}

void PhysicsWorld::Impl::RefreshBody(BodyRecord& b) {
    Rigidbody& r = *b.rigidbody;
    const Transform& t = r.transform();
    if (r.isKinematic != b.kinematic || (!b.kinematic && r.mass != b.mass)) b.dirty = true;
    if (!b.dirty && b.checkChildren) {
        // A member moved: rebuild if it moved within the body, else only the body itself moved.
        const btTransform frameInv = BodyFrame(b).inverse();
        for (ColliderRecord* c : b.children) {
            // One on the body's own object keeps its place in the body (a new centre is a new shape).
            if (&c->collider->gameObject() == &r.gameObject()) continue;
            if (!SamePose(frameInv * ColliderWorldPose(*c->collider), c->local)) {
                b.dirty = true;
                break;
            }
        }
        if (!b.dirty) {
            for (ColliderRecord* f : b.followers) f->local = frameInv * ColliderWorldPose(*f->collider);
        }
    }
    if (b.dirty) {
        RebuildBody(b);
    } else {
        if (t.version() != b.version)
            PlaceBody(b);
        else if (b.checkChildren)
            PlaceFollowers(b);
        ApplyBodyFields(b, false);
    }
    b.checkChildren = false;
    b.version = t.version();
}

void PhysicsWorld::Impl::ApplyBodyFields(BodyRecord& b, bool force) {
    Rigidbody& r = *b.rigidbody;
    btRigidBody& rb = *b.rb();
    if (force || r.useGravity != b.gravity || Physics::gravity != b.gravityValue) {
        if (r.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(ToBt(Physics::gravity));
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        b.gravity = r.useGravity;
        b.gravityValue = Physics::gravity;
        rb.activate(true);
    }
    const int c = static_cast<int>(r.constraints.get());
    if (force || c != b.constraints) {
        auto free = [&](RigidbodyConstraints f) {
            return HasFlag(r.constraints, f) ? btScalar(0) : btScalar(1);
        };
        rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
        rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
        // A body that cannot turn needs no gyroscopic term (walking figures: most bodies).
        const bool turns = !HasFlag(r.constraints, RigidbodyConstraints::FreezeRotation);
        rb.setFlags(turns ? rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                          : rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        b.constraints = c;
    }
    if (force || r.drag != b.drag || r.angularDrag != b.angularDrag || stepSeconds != b.dampingStep) {
        rb.setDamping(DampingFor(r.drag, stepSeconds), DampingFor(r.angularDrag, stepSeconds));
        b.drag = r.drag;
        b.angularDrag = r.angularDrag;
        b.dampingStep = stepSeconds;
    }
}

void PhysicsWorld::Impl::PlaceBody(BodyRecord& b) {
    btRigidBody& rb = *b.rb();
    const btTransform frame = BodyFrame(b);
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);  // a teleport: kinematic bodies gain no velocity from it
    rb.updateInertiaTensor();
    if (!b.kinematic) rb.activate(true);
    MarkBoxStale(b.node);
    PlaceFollowers(b);
}

void PhysicsWorld::Impl::PlaceFollowers(BodyRecord& b) {
    if (b.followers.empty() || !b.node.object) return;
    const btTransform& frame = b.rb()->getWorldTransform();
    for (ColliderRecord* f : b.followers) {
        if (!f->node.object) continue;
        const btTransform pose = frame * f->local;
        f->node.object->setWorldTransform(pose);
        f->node.object->setInterpolationWorldTransform(pose);
        MarkBoxStale(f->node);
        WakeNode(f->node);
    }
}

}  // namespace tv
