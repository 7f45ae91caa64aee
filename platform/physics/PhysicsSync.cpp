// Bringing Bullet up to date with the scene: owners, shapes, layers and poses.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Stats.h"
#include "platform/mesh/MeshData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WorldImpl.h"

namespace tv {

using bullet::ToBt;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Node;
using detail::ShapeKey;

namespace {

constexpr btScalar kFriction = 0.6f;
constexpr float kBoxMargin = 0.04f;      // Bullet's default; inside the box, it only rounds corners
constexpr float kMeshMargin = 0.01f;     // outside the triangles: queries near a mesh see it this early
constexpr float kMinSize = 1e-4f;        // metres: smaller shapes are this big
constexpr float kPoseTolerance = 1e-5f;  // a member moved in its body by more than this rebuilds the body

int ClampLayer(int layer) {
    return std::clamp(layer, 0, 31);
}

ShapeKey MakeKey(const Collider& c, const glm::vec3& scale) {
    ShapeKey k;
    k.kind = c.kind();
    k.trigger = c.isTrigger;
    k.center = c.center;
    k.scale = scale;
    switch (k.kind) {
        case Collider::Kind::Box:
            k.size = static_cast<const BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            k.radius = static_cast<const SphereCollider&>(c).radius;
            break;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k.radius = cap.radius;
            k.height = cap.height;
            k.direction = cap.direction;
            break;
        }
        case Collider::Kind::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(c);
            k.meshRevision = m.meshRevision();
            k.meshVertexCount = m.vertices().size();
            k.meshIndexCount = m.indices().size();
            if (m.vertices().empty()) k.meshName = m.mesh;
            break;
        }
    }
    return k;
}

// Damping Bullet applies as v *= (1 - d)^dt, chosen so one step divides v by 1 + drag·dt.
btScalar DampingFor(float drag, double dt) {
    if (!(drag > 0.0f) || !(dt > 0.0)) return 0;
    return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < kPoseTolerance;
}

// Reads a generated mesh into the collider once, when no triangles were set from code.
void LoadNamedMesh(MeshCollider& m) {
    const std::string path = Resources::GeneratedDir() + "/meshes/" + m.mesh + ".tvm";
    try {
        MeshData data = LoadMesh(path);
        std::vector<glm::vec3> vertices;
        vertices.reserve(data.vertices.size());
        for (const MeshVertex& v : data.vertices) vertices.push_back(v.position);
        m.SetMesh(std::move(vertices), std::move(data.indices));
    } catch (const std::exception& e) {
        Log::Error("MeshCollider on '" + m.gameObject().path() + "': " + e.what());
    }
}

}  // namespace

void PhysicsWorld::Impl::SyncIfNeeded() {
    if (!world || pending || layersChanged || Transform::anyVersion() != syncedTransforms) Sync();
    if (aabbsStale) RefreshAabbs();
}

void PhysicsWorld::Impl::RefreshAabbs() {
    world->updateAabbs();
    aabbsStale = false;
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
    for (std::size_t i = 0; i < colliders.size(); ++i) RefreshCollider(*colliders[i]);
    for (std::size_t i = 0; i < bodies.size(); ++i) RefreshBody(*bodies[i]);
    pending = false;
    syncedTransforms = Transform::anyVersion();
    Stats::bodies = static_cast<std::uint32_t>(world->getNumCollisionObjects());
}

// ---- colliders ----

BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
            if (body->record_) return body->record_;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::SetOwner(ColliderRecord& r, BodyRecord* owner) {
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
    if (moved || !r.ownerKnown) {
        BodyRecord* owner = FindOwner(c);
        if (owner != r.owner) SetOwner(r, owner);
        r.ownerKnown = true;
    }
    ShapeKey k = MakeKey(c, moved ? glm::abs(t.lossyScale()) : r.key.scale);
    if (!(k == r.key)) {
        r.key = std::move(k);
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

void PhysicsWorld::Impl::ReleaseShape(ColliderRecord& r) {
    // Nothing in the world may point at a shape that goes.
    if (r.owner &&
        std::find(r.owner->children.begin(), r.owner->children.end(), &r) != r.owner->children.end()) {
        DetachBody(*r.owner);
    }
    RemoveNode(r.node);
    r.shape.reset();
    r.meshArray.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.hasShape = false;
}

void PhysicsWorld::Impl::BuildShape(ColliderRecord& r) {
    const ShapeKey& k = r.key;
    const glm::vec3& s = k.scale;
    switch (k.kind) {
        case Collider::Kind::Box: {
            glm::vec3 half = glm::max(glm::abs(k.size) * s * 0.5f, glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Small boxes need a smaller margin to keep their shape.
            box->setMargin(std::min(kBoxMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
            r.volume = 8.0f * half.x * half.y * half.z;
            r.shape = std::move(box);
            break;
        }
        case Collider::Kind::Sphere: {
            const float radius = std::max(std::abs(k.radius) * std::max(s.x, std::max(s.y, s.z)), kMinSize);
            r.shape = std::make_unique<btSphereShape>(radius);
            r.volume = 4.18879f * radius * radius * radius;
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(*r.collider);
            const float radius = std::max(cap.ScaledRadius(s), kMinSize);
            const float segment = cap.ScaledSegment(s);
            switch (std::clamp(k.direction, 0, 2)) {
                case 0:
                    r.shape = std::make_unique<btCapsuleShapeX>(radius, segment);
                    break;
                case 1:
                    r.shape = std::make_unique<btCapsuleShape>(radius, segment);
                    break;
                default:
                    r.shape = std::make_unique<btCapsuleShapeZ>(radius, segment);
                    break;
            }
            r.volume = 3.14159265f * radius * radius * (segment + 4.0f / 3.0f * radius);
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(*r.collider);
            if (m.vertices().empty() && !m.mesh.empty()) {
                LoadNamedMesh(m);
                r.key = MakeKey(m, s);
            }
            const auto& vs = m.vertices();
            const auto& is = m.indices();
            r.meshVertices.reserve(vs.size() * 3);
            for (const glm::vec3& v : vs) {
                r.meshVertices.push_back(v.x * s.x);
                r.meshVertices.push_back(v.y * s.y);
                r.meshVertices.push_back(v.z * s.z);
            }
            std::size_t dropped = 0;
            for (std::size_t i = 0; i + 2 < is.size(); i += 3) {
                if (is[i] >= vs.size() || is[i + 1] >= vs.size() || is[i + 2] >= vs.size()) {
                    ++dropped;
                    continue;
                }
                for (int j = 0; j < 3; ++j) r.meshIndices.push_back(static_cast<int>(is[i + j]));
            }
            if (dropped || is.size() % 3) {
                Log::Warning("MeshCollider on '" + m.gameObject().path() + "': " + std::to_string(dropped) +
                             " triangles with indices past the " + std::to_string(vs.size()) + " vertices" +
                             (is.size() % 3 ? " and a trailing partial triangle" : "") + " were left out");
            }
            if (r.meshIndices.empty()) {
                r.shape = std::make_unique<btEmptyShape>();
            } else {
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(vs.size()), r.meshVertices.data(),
                    static_cast<int>(3 * sizeof(btScalar)));
                auto shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
                shape->setMargin(kMeshMargin);
                r.shape = std::move(shape);
            }
            r.volume = 0.0f;
            break;
        }
    }
    r.shape->setUserPointer(&r);
    r.built = r.key;
    r.hasShape = true;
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
        if (r.owner) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            o.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            // Static solids sleep: the step neither re-boxes them nor tests them against
            // sleeping bodies. Static triggers stay awake to see bodies that sleep inside them.
            o.forceActivationState(r.key.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        }
        o.setCollisionFlags(flags);
        const btTransform pose = ColliderWorldPose(*r.collider);
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        AddNode(n);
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
}

// ---- bodies ----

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

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    Rigidbody& r = *b.rigidbody;
    const Transform& t = r.transform();
    if (b.node.object) {
        r.velocity_ = bullet::ToGlm(b.rb()->getLinearVelocity());
        r.angularVelocity_ = bullet::ToGlm(b.rb()->getAngularVelocity());
    }
    RemoveNode(b.node);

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
    const float mass = r.mass > 1e-6f ? r.mass : 1e-6f;
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btVector3 inertia(0, 0, 0);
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
                inertia[k] +=
                    row.x() * row.x() * own.x() + row.y() * row.y() * own.y() + row.z() * row.z() * own.z();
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
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    rb.setUserPointer(&b.node);

    Node& n = b.node;
    n.body = &b;
    n.collider = nullptr;
    n.trigger = false;
    n.dynamic = !kinematic;
    n.layers = 0;
    n.collidesWith = 0;
    for (ColliderRecord* c : b.children) {
        n.layers |= 1u << c->layer;
        n.collidesWith |= Physics::CollisionMaskOf(c->layer);
    }
    b.kinematic = kinematic;
    b.mass = r.mass;

    const btTransform frame = BodyFrame(b);
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    rb.updateInertiaTensor();
    const btVector3 v = kinematic ? btVector3(0, 0, 0) : ToBt(r.velocity_);
    const btVector3 w = kinematic ? btVector3(0, 0, 0) : ToBt(r.angularVelocity_);
    rb.setLinearVelocity(v);
    rb.setAngularVelocity(w);
    rb.setInterpolationLinearVelocity(v);
    rb.setInterpolationAngularVelocity(w);
    AddNode(n);
    ApplyBodyFields(b, true);

    const btTransform frameInv = frame.inverse();
    for (ColliderRecord* f : b.followers) f->local = frameInv * ColliderWorldPose(*f->collider);
    PlaceFollowers(b);
    b.dirty = false;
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
    const int c = static_cast<int>(r.constraints);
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
    if (b.node.inWorld) world->updateSingleAabb(&rb);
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
        if (f->node.inWorld) world->updateSingleAabb(f->node.object.get());
    }
}

}  // namespace tv
