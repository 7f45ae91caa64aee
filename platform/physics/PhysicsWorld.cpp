#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/core/Stats.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WorldImpl.h"

namespace tv {
namespace detail {

bool LayersCollide(int a, int b) {
    return (Physics::CollisionMaskOf(a) >> b) & 1u;
}

bool NodesInteract(const Node& a, const Node& b) {
    if (!a.body && !b.body) return false;  // static–static: no contact, no events
    if (a.body == b.body) return false;    // parts of one body
    if ((a.collidesWith & b.layers) == 0) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;  // kinematic or static against kinematic pushes nothing
}

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Node* a = NodeOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Node* b = NodeOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return NodesInteract(*a, *b);
}

ColliderRecord* ColliderAt(const btCollisionObject* object, int childIndex) {
    const Node* n = NodeOf(object);
    if (!n) return nullptr;
    if (n->collider) return n->collider;
    return n->body ? n->body->ChildAt(childIndex) : nullptr;
}

namespace {

constexpr btScalar kBroadphaseMargin = 0.2f;  // metres around each broadphase box

// The broadphase filter sees a body as the union of its colliders' layers; these refine it per
// compound child (shapes carry their ColliderRecord).
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* r0 = static_cast<const ColliderRecord*>(s0->getUserPointer());
    const auto* r1 = static_cast<const ColliderRecord*>(s1->getUserPointer());
    if (!r0 || !r1) return true;
    return LayersCollide(r0->layer, r1->layer);
}

// Friction of a contact: the average of both sides, as designers expect (Bullet multiplies).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

}  // namespace
}  // namespace detail

using detail::BodyRecord;
using detail::ColliderRecord;

PhysicsWorld::Impl::Impl() {
    gCompoundChildShapePairCallback = detail::ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = detail::ChildPairAllowed;
    gCalculateCombinedFrictionCallback = detail::AverageFriction;
}

PhysicsWorld::Impl::~Impl() {
    // Components outlive the world only when the engine is torn down oddly; let them go quietly.
    for (auto& r : colliders) {
        RemoveNode(r->node);
        r->collider->transform().Untrack();
        r->collider->record_ = nullptr;
    }
    for (auto& b : bodies) {
        RemoveNode(b->node);
        b->rigidbody->transform().Untrack();
        b->rigidbody->record_ = nullptr;
    }
    DestroyBulletWorld();
    colliders.clear();
    bodies.clear();
    Stats::bodies = 0;
}

void PhysicsWorld::Impl::BuildBulletWorld() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    capsuleContacts.RegisterWith(*dispatcher);
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(bullet::ToBt(Physics::gravity));
    // Static colliders sleep and are re-boxed only when moved; the step re-boxes active objects.
    world->setForceUpdateAllAabbs(false);
    // Walking figures and their swinging limbs move a few centimetres a step: a broadphase box
    // this much larger than its shape is re-inserted, and its pairs searched, only every few
    // steps instead of nearly every one (Bullet's default is 0.05).
    gDbvtMargin = detail::kBroadphaseMargin;
    // Re-balance a tenth of the moving boxes' tree each step: with leaves re-inserted all the
    // time it degrades, and every ray and pair search walks it.
    broadphase->m_dupdates = 10;
    // Six iterations, as conventional engines use, instead of Bullet's ten: the contacts are
    // figures on the ground and against each other, which settle in fewer.
    world->getSolverInfo().m_numIterations = 6;
    // Once an iteration changes no impulse by much (squared change below this), the contacts
    // have settled and the remaining iterations are skipped.
    world->getSolverInfo().m_leastSquaresResidualThreshold = btScalar(1e-4);
    used = false;
}

void PhysicsWorld::Impl::DestroyBulletWorld() {
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

void PhysicsWorld::Impl::AddNode(detail::Node& n) {
    if (n.inWorld || !n.object) return;
    const int group = btBroadphaseProxy::DefaultFilter;
    const int mask = btBroadphaseProxy::AllFilter;
    if (btRigidBody* rb = btRigidBody::upcast(n.object.get())) {
        world->addRigidBody(rb, group, mask);
    } else {
        world->addCollisionObject(n.object.get(), group, mask);
    }
    n.inWorld = true;
    used = true;
}

void PhysicsWorld::Impl::RemoveNode(detail::Node& n) {
    if (n.staleBox) {
        staleBoxes.erase(std::find(staleBoxes.begin(), staleBoxes.end(), &n));
        n.staleBox = false;
    }
    if (n.woken) {
        wokenNodes.erase(std::find(wokenNodes.begin(), wokenNodes.end(), &n));
        n.woken = false;
    }
    if (!n.inWorld) return;
    WakeAround(*n.object);
    world->removeCollisionObject(n.object.get());
    n.inWorld = false;
}

void PhysicsWorld::Impl::MarkBoxStale(detail::Node& n) {
    if (n.staleBox || !n.inWorld) return;
    n.staleBox = true;
    staleBoxes.push_back(&n);
}

void PhysicsWorld::Impl::WakeNode(detail::Node& n) {
    if (n.woken || !n.object || !n.collider) return;
    n.object->forceActivationState(ACTIVE_TAG);
    n.woken = true;
    wokenNodes.push_back(&n);
}

void PhysicsWorld::Impl::SleepWokenNodes() {
    for (detail::Node* n : wokenNodes) {
        n->object->forceActivationState(ISLAND_SLEEPING);
        n->woken = false;
    }
    wokenNodes.clear();
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
    if (!anySleeping) return;
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            btRigidBody* rb = btRigidBody::upcast(other);
            if (rb && other != self && !rb->isStaticOrKinematicObject() && !rb->isActive())
                rb->activate(true);
            return true;
        }
    } waker;
    waker.self = &o;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 reach(0.05f, 0.05f, 0.05f);  // resting contacts sit just outside the box
    broadphase->aabbTest(lo - reach, hi + reach, waker);
}

void PhysicsWorld::Impl::DetachBody(BodyRecord& b) {
    RemoveNode(b.node);
    b.dirty = true;
}

void PhysicsWorld::Impl::ForgetPairs(const ColliderRecord& r) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [&](const detail::TriggerPair& p) { return p.ra == &r || p.rb == &r; }),
                   touching.end());
}

// ---- the system ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->BuildBulletWorld();
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(double dt) {
    impl_->Step(dt);
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

void PhysicsWorld::LayerMatrixChanged() {
    impl_->layersChanged = true;
}

std::size_t PhysicsWorld::objectCount() const {
    return impl_->world ? static_cast<std::size_t>(impl_->world->getNumCollisionObjects()) : 0;
}

std::size_t PhysicsWorld::pairCount() const {
    return impl_->broadphase ? static_cast<std::size_t>(
                                   impl_->broadphase->getOverlappingPairCache()->getNumOverlappingPairs())
                             : 0;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &collider;
    r->object = &collider.gameObject();
    r->key.kind = collider.kind();  // the shape checks read the collider as its kind
    collider.transform().Track();
    r->serial = impl_->nextSerial++;
    r->index = impl_->colliders.size();
    collider.record_ = r.get();
    impl_->colliders.push_back(std::move(r));
    impl_->pending = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    Impl& w = *impl_;
    w.ForgetPairs(*r);
    if (BodyRecord* owner = r->owner) {
        owner->members.erase(std::remove(owner->members.begin(), owner->members.end(), r),
                             owner->members.end());
        owner->followers.erase(std::remove(owner->followers.begin(), owner->followers.end(), r),
                               owner->followers.end());
        // Its shape may be part of the body's: the body leaves until it is rebuilt without it.
        if (std::find(owner->children.begin(), owner->children.end(), r) != owner->children.end()) {
            w.DetachBody(*owner);
            owner->children.erase(std::remove(owner->children.begin(), owner->children.end(), r),
                                  owner->children.end());
        }
    }
    w.RemoveNode(r->node);
    collider.transform().Untrack();
    const std::size_t i = r->index;
    if (i + 1 != w.colliders.size()) {
        w.colliders[i] = std::move(w.colliders.back());
        w.colliders[i]->index = i;
    }
    w.colliders.pop_back();
    collider.record_ = nullptr;
    w.pending = true;
    Stats::bodies = static_cast<std::uint32_t>(objectCount());
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.record_) return;
    auto b = std::make_unique<BodyRecord>();
    b->rigidbody = &body;
    body.transform().Track();
    b->index = impl_->bodies.size();
    body.record_ = b.get();
    impl_->bodies.push_back(std::move(b));
    impl_->pending = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    BodyRecord* b = body.record_;
    if (!b) return;
    Impl& w = *impl_;
    if (b->node.object) {
        body.velocity_ = bullet::ToGlm(b->rb()->getLinearVelocity());
        body.angularVelocity_ = bullet::ToGlm(b->rb()->getAngularVelocity());
    }
    w.RemoveNode(b->node);
    body.transform().Untrack();
    // Its colliders stay in the world; the next sync finds their new owner (or makes them static).
    for (ColliderRecord* m : b->members) {
        w.RemoveNode(m->node);
        m->node.body = nullptr;
        m->owner = nullptr;
        m->ownerKnown = false;
        m->dirty = true;
    }
    const std::size_t i = b->index;
    if (i + 1 != w.bodies.size()) {
        w.bodies[i] = std::move(w.bodies.back());
        w.bodies[i]->index = i;
    }
    w.bodies.pop_back();
    body.record_ = nullptr;
    w.pending = true;
    Stats::bodies = static_cast<std::uint32_t>(objectCount());
}

}  // namespace tv
