#pragma once
// Inside of the physics world: the Bullet objects behind colliders and bodies. Private to
// platform/physics (it includes Bullet).
//
// Layout: a static, trigger or mesh collider has a collision object of its own (a "node"); the
// solid box, sphere and capsule colliders of a body are the body's shape (the collider's own
// shape when it is alone on the body's object, else a compound with one child each). Trigger and
// mesh colliders of a body are nodes of their own that follow it. Every node's user pointer is
// its Node; every collider shape's user pointer is its ColliderRecord.
//
// Engine layers stay out of Bullet's group bits: every object is added with one group and a full
// mask, and layers, the layer matrix, static–static and same-body pairs are filtered in an
// overlap-filter callback (and per compound child in Bullet's child-pair callbacks); the pair
// cache keeps a filter's verdict, so an object whose layer or role changes is added again.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CapsuleContacts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace tv::detail {

struct BodyRecord;
struct ColliderRecord;

/// One Bullet collision object.
struct Node {
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody for a body's node
    BodyRecord* body = nullptr;                 // the body it moves with; null: static
    ColliderRecord* collider = nullptr;         // the collider it stands for; null: a body's node
    bool trigger = false;
    bool dynamic = false;  // a dynamic body's own node
    bool inWorld = false;
    bool woken = false;              // a standalone node tested against sleeping partners in the next step
    bool staleBox = false;           // placed since its broadphase box was last made
    std::uint32_t layers = 0;        // layers of the colliders it holds
    std::uint32_t collidesWith = 0;  // layers any of them collides with
};

/// What a collider's shape is built from; a change rebuilds it.
struct ShapeKey {
    Collider::Kind kind = Collider::Kind::Box;
    bool trigger = false;
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};  // absolute lossy scale of the collider's object
    glm::vec3 size{0.0f};   // box
    float radius = 0.0f;    // sphere, capsule
    float height = 0.0f;    // capsule
    int direction = 1;      // capsule
    std::uint32_t meshRevision = 0;
    std::size_t meshVertexCount = 0, meshIndexCount = 0;
    std::string meshName;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    const Object* object = nullptr;  // the collider's, for good
    std::uint64_t serial = 0;        // order of joining: trigger events and overlaps sort by it
    std::size_t index = 0;           // in Impl::colliders
    BodyRecord* owner = nullptr;     // the body it moves with
    bool ownerKnown = false;         // owner looked up since joining or moving
    ShapeKey key;                    // as last seen on the component
    bool scaleHolds = true;          // key.scale == key.scale: false for a scale that is no number
    ShapeKey built;                  // as the shape was built
    bool hasShape = false;
    int layer = -1;             // as last added
    std::uint32_t version = 0;  // transform version last taken
    bool dirty = true;          // shape or role to be rebuilt
    // Declared so that objects go before the shapes they use, and shapes before their mesh data.
    std::vector<btScalar> meshVertices;  // scaled, xyz per vertex
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    Node node;  // standalone collision object; not in the world while part of a body's shape
    btTransform local = btTransform::getIdentity();  // pose in the owner body's frame
    float volume = 0.0f;                             // cubic metres, weights the body's centre of mass

    /// Part of its owner's shape (solid box, sphere or capsule on a body).
    bool solidMember() const { return owner && !key.trigger && key.kind != Collider::Kind::Mesh; }
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::size_t index = 0;  // in Impl::bodies
    Node node;
    btRigidBody* rb() const { return static_cast<btRigidBody*>(node.object.get()); }
    std::unique_ptr<btCompoundShape> compound;  // null while a single collider's shape is used
    std::vector<ColliderRecord*> members;       // colliders moving with the body
    std::vector<ColliderRecord*> children;      // solid members by compound child index
    std::vector<ColliderRecord*> followers;     // trigger and mesh members
    glm::vec3 com{0.0f};                        // centre of mass in the object's frame, metres, unrotated
    std::uint32_t version = 0;                  // transform version last taken
    bool dirty = true;                          // shape, mass or role to be rebuilt
    bool justAdded = true;                      // colliders below it must look for their owner again
    bool checkChildren = false;                 // a member moved: its pose in the body may have changed
    bool moved = false;                         // MovePosition/MoveRotation placed it in this step
    // Field values as applied to Bullet.
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    glm::vec3 gravityValue{0.0f};
    int constraints = -1;
    float drag = -1.0f, angularDrag = -1.0f;
    double dampingStep = 0.0;

    ColliderRecord* ChildAt(int index) const {
        if (!compound) return children.empty() ? nullptr : children.front();
        return index >= 0 && index < static_cast<int>(children.size())
                   ? children[static_cast<std::size_t>(index)]
                   : nullptr;
    }
};

/// A touching trigger pair, keyed by the colliders' serials (a < b).
struct TriggerPair {
    std::uint64_t a = 0, b = 0;
    ColliderRecord* ra = nullptr;
    ColliderRecord* rb = nullptr;
    bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

enum class TriggerEvent { Enter, Stay, Exit };

struct PendingEvent {
    TriggerEvent kind;
    Handle<Collider> a, b;
};

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

inline Node* NodeOf(const btCollisionObject* o) {
    return o ? static_cast<Node*>(o->getUserPointer()) : nullptr;
}
/// The collider a contact or hit on `object` belongs to; `childIndex` picks a compound's child.
ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex);
bool NodesInteract(const Node& a, const Node& b);
bool LayersCollide(int a, int b);

/// What the collider's shape is now, at this absolute scale.
ShapeKey MakeShapeKey(const Collider& c, const glm::vec3& scale);
/// MakeShapeKey(c, scale) == k, without making a key for the shapes that have no mesh (the
/// whole sync asks it of every collider every step).
bool ShapeKeyHolds(const Collider& c, const glm::vec3& scale, const ShapeKey& k);
/// The fields of a box, sphere or capsule collider as `k` has them (its scale aside); false for
/// a mesh collider, which only ShapeKeyHolds checks.
inline bool ShapeFieldsHold(const Collider& c, const ShapeKey& k) {
    if (c.isTrigger != k.trigger || c.center != k.center) return false;
    switch (k.kind) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider&>(c).size == k.size;
        case Collider::Kind::Sphere:
            return static_cast<const SphereCollider&>(c).radius == k.radius;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return cap.radius == k.radius && cap.height == k.height && cap.direction == k.direction;
        }
        case Collider::Kind::Mesh:
            return false;
    }
    return false;
}

constexpr btScalar kFriction = 0.6f;
constexpr float kPoseTolerance = 1e-5f;  // a member moved in its body by more than this rebuilds the body

inline bool SamePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < kPoseTolerance;
}

}  // namespace tv::detail

namespace tv {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    bullet::CapsuleContacts capsuleContacts;  // outlives every dispatcher that uses it
    // Bullet, rebuilt whenever it has been emptied.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    detail::LayerFilter filter;
    bool used = false;  // the Bullet world has held objects since it was built

    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    std::vector<detail::TriggerPair> touching;  // sorted, as of the last step
    std::uint64_t nextSerial = 1;
    bool pending = true;  // something joined or left since the last sync
    bool layersChanged = false;
    bool anySleeping = false;            // some dynamic body slept after the last step
    std::uint64_t syncedTransforms = 0;  // Transform::anyVersion() at the last sync
    std::uint64_t syncedReparents = 0;   // Transform::reparentVersion() at the last sync
    bool structural = false;             // a collider changed owner: only a whole sync settles it
    double stepSeconds = 0.02;           // the fixed delta of the last step
    // What the last whole sync saw: while these hold, only what moved since needs a look.
    std::uint64_t syncedChanges = 0;  // WatchedChanges()
    glm::vec3 syncedGravity{0.0f};    // Physics::gravity
    double syncedStep = 0.0;          // stepSeconds
    bool alwaysLook = true;           // a collider checked every step: a mesh, a scale that is no number

    void BuildBulletWorld();
    void DestroyBulletWorld();

    // Syncing (PhysicsSync.cpp).
    void Sync();
    /// Before a query or a step: a whole sync when something joined or left or a watched field
    /// or setting changed, else only what moved.
    void SyncIfNeeded();
    bool OnlyMovesSinceSync() const;
    /// Brings the colliders and bodies on transforms moved since the last sync up to date.
    void SyncMoved();
    enum class Role : std::uint8_t { None, Collider, Body };
    /// What a component class is to physics, found once per class (SyncMoved looks at every
    /// component of what moved).
    Role RoleOf(const Component& c);
    std::unordered_map<const ComponentType*, Role> roles;
    // The classes met last, by address: most lookups end here.
    std::array<std::pair<const ComponentType*, Role>, 64> recentRoles{};
    std::vector<Transform*> movedScratch;          // SyncMoved's copy of the moved log
    std::vector<detail::BodyRecord*> movedBodies;  // SyncMoved's bodies to refresh
    void RefreshCollider(detail::ColliderRecord& r);
    void SetOwner(detail::ColliderRecord& r, detail::BodyRecord* owner);
    detail::BodyRecord* FindOwner(const Collider& c) const;
    void RebuildCollider(detail::ColliderRecord& r);
    void BuildShape(detail::ColliderRecord& r);
    void ReleaseShape(detail::ColliderRecord& r);
    void RefreshBody(detail::BodyRecord& b);
    void RebuildBody(detail::BodyRecord& b);
    void ApplyBodyFields(detail::BodyRecord& b, bool force);
    void PlaceBody(detail::BodyRecord& b);
    void PlaceFollowers(detail::BodyRecord& b);
    void PlaceStatic(detail::ColliderRecord& r);
    btTransform BodyFrame(const detail::BodyRecord& b) const;
    btTransform ColliderWorldPose(const Collider& c) const;
    void AddNode(detail::Node& n);
    void RemoveNode(detail::Node& n);
    /// Standalone nodes (static colliders, a body's trigger and mesh colliders) sleep: their
    /// pairs with sleeping or static partners keep the contacts of their last test. A node
    /// placed or added is awake for the next step, so each pair is tested again after either
    /// side moved.
    void WakeNode(detail::Node& n);
    void SleepWokenNodes();
    std::vector<detail::Node*> wokenNodes;
    /// Broadphase boxes of what was placed are made when needed: a query boxes the stale nodes
    /// it may hit, the step all of them. A limb placed by the step, its zombie's move and its
    /// joint between two steps is boxed once, and rays that skip limbs never pay for them.
    void MarkBoxStale(detail::Node& n);
    template <class Accept>
    void FlushBoxes(const Accept& accept) {
        std::size_t kept = 0;
        for (detail::Node* n : staleBoxes) {
            if (accept(*n)) {
                world->updateSingleAabb(n->object.get());
                n->staleBox = false;
            } else {
                staleBoxes[kept++] = n;
            }
        }
        staleBoxes.resize(kept);
    }
    std::vector<detail::Node*> staleBoxes;
    void DetachBody(detail::BodyRecord& b);
    /// Wakes sleeping bodies near an object that moves or goes: what rested on it must fall.
    void WakeAround(const btCollisionObject& o);

    // Stepping (PhysicsStep.cpp).
    void Step(double dt);
    void ApplyPending(detail::BodyRecord& b, double dt);
    void WriteBack(detail::BodyRecord& b);
    /// The touching trigger pairs after the step, sorted, into `current`.
    void CollectTouching();
    std::vector<detail::TriggerPair> current;  // CollectTouching's, swapped with `touching` when dispatched
    // The last step's pairs as found (manifold order) and as sorted: the same pairs found in
    // the same order need no sorting again.
    std::vector<detail::TriggerPair> foundPairs, sortedPairs;
    void DispatchTriggers();
    std::vector<detail::PendingEvent> eventScratch;  // DispatchTriggers' list, kept to spare allocations
    /// Whether a trigger event for `c` has anyone to go to: a component on its object or its
    /// body's object that defines the callback `hook`. Most pairs have none on one side (a limb
    /// against the ground, whose checks listen only for enter and exit).
    static bool Heard(const Collider& c, std::uint32_t hook);
    static std::uint32_t HookOf(detail::TriggerEvent kind);
    void Deliver(detail::TriggerEvent kind, Collider& self, const Handle<Collider>& other);
    std::vector<Handle<Component>> receiverScratch;  // Deliver's list, kept to spare allocations
    void ForgetPairs(const detail::ColliderRecord& r);
};

}  // namespace tv
