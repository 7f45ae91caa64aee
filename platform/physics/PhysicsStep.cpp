// One fixed step: forces, the simulation, poses written back, and trigger events.
#include <algorithm>

#include "platform/core/Stats.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WorldImpl.h"

namespace tv {

using bullet::ToBt;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::Node;
using detail::PendingEvent;
using detail::TriggerEvent;
using detail::TriggerPair;

namespace {

bool NonZero(const glm::vec3& v) {
    return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
}

}  // namespace

std::uint32_t PhysicsWorld::Impl::HookOf(TriggerEvent kind) {
    switch (kind) {
        case TriggerEvent::Enter:
            return kHookTriggerEnter;
        case TriggerEvent::Stay:
            return kHookTriggerStay;
        case TriggerEvent::Exit:
            break;
    }
    return kHookTriggerExit;
}

bool PhysicsWorld::Impl::Heard(const Collider& c, std::uint32_t hook) {
    if (c.gameObject().triggerReceivers(hook) != 0) return true;
    const ColliderRecord* r = c.record_;
    return r && r->owner && r->owner->rigidbody->gameObject().triggerReceivers(hook) != 0;
}

// Calls the event on every component of `self`'s object and of its body's object (when the
// collider sits on a child of the body), disabled components included; classes without this
// callback are passed over. Stops as soon as either collider leaves the world: the overlap then
// ended silently. The caller has made sure that someone hears it (Heard).
void PhysicsWorld::Impl::Deliver(TriggerEvent kind, Collider& selfRef, const Handle<Collider>& other) {
    const Object& own = selfRef.gameObject();
    const Object* body = nullptr;
    if (selfRef.record_ && selfRef.record_->owner) {
        body = &selfRef.record_->owner->rigidbody->gameObject();
        if (body == &own) body = nullptr;
    }
    const std::uint32_t hook = HookOf(kind);
    // Handles first: a callback may add or destroy components, objects and colliders.
    std::vector<Handle<Component>>& receivers = receiverScratch;
    receivers.clear();
    auto take = [&](const Object& o) {
        if (o.triggerReceivers(hook) == 0) return;
        for (const auto& c : o.components()) {
            if (c->type().hooks & hook) receivers.push_back(c->handle());
        }
    };
    take(own);
    if (body) take(*body);
    if (receivers.empty()) return;
    const Handle<Collider> self(&selfRef);
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Collider* s = self.get();
        Collider* x = other.get();
        if (!s || !x || !s->record_ || !x->record_) return;
        Component* c = receivers[i].get();
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        Engine::Guard([&] {
            switch (kind) {
                case TriggerEvent::Enter:
                    c->OnTriggerEnter(*x);
                    break;
                case TriggerEvent::Stay:
                    c->OnTriggerStay(*x);
                    break;
                case TriggerEvent::Exit:
                    c->OnTriggerExit(*x);
                    break;
            }
        });
    }
}

void PhysicsWorld::Impl::Step(double dt) {
    stepSeconds = dt;
    SyncIfNeeded();
    if (world->getGravity() != ToBt(Physics::gravity)) world->setGravity(ToBt(Physics::gravity));
    for (auto& b : bodies) ApplyPending(*b, dt);
    // Bullet boxes every active object as the step begins; only the others are boxed here.
    FlushBoxes([](const Node& n) { return !n.object->isActive(); });
    for (Node* n : staleBoxes) n->staleBox = false;
    staleBoxes.clear();
    // maxSubSteps 0: exactly one internal step of dt, no interpolation.
    world->stepSimulation(static_cast<btScalar>(dt), 0);
    SleepWokenNodes();  // tested now; what the write-back moves wakes again
    anySleeping = false;
    for (auto& b : bodies) WriteBack(*b);
    Transform::ClearMoved();  // what the step wrote is known
    syncedTransforms = Transform::anyVersion();
    Stats::bodies = static_cast<std::uint32_t>(world->getNumCollisionObjects());
    CollectTouching();
    DispatchTriggers();
}

void PhysicsWorld::Impl::ApplyPending(BodyRecord& b, double dt) {
    Rigidbody& r = *b.rigidbody;
    b.moved = false;
    if (!b.node.inWorld) return;
    btRigidBody& rb = *b.rb();
    if (r.movePosition_ || r.moveRotation_) {
        const btTransform& now = rb.getWorldTransform();
        const glm::quat q = r.moveRotation_ ? *r.moveRotation_ : bullet::RotationOf(now);
        const glm::vec3 p =
            r.movePosition_ ? *r.movePosition_ : bullet::PositionOf(now) - bullet::RotationOf(now) * b.com;
        const btTransform target = bullet::ToBt(p + q * b.com, q);
        rb.setWorldTransform(target);
        // A kinematic body keeps its last pose as the start: the step gives it the velocity of
        // the move, so it pushes what it meets. A dynamic body is placed.
        if (!b.kinematic) {
            rb.setInterpolationWorldTransform(target);
            rb.activate(true);
        }
        b.moved = true;
        r.movePosition_.reset();
        r.moveRotation_.reset();
    }
    if (!b.kinematic) {
        bool pushed = false;
        if (NonZero(r.force_)) rb.applyCentralForce(ToBt(r.force_)), pushed = true;
        if (NonZero(r.impulse_)) rb.applyCentralImpulse(ToBt(r.impulse_)), pushed = true;
        if (NonZero(r.torque_)) rb.applyTorque(ToBt(r.torque_)), pushed = true;
        if (NonZero(r.angularImpulse_)) rb.applyTorqueImpulse(ToBt(r.angularImpulse_)), pushed = true;
        const glm::vec3 dw = r.angularVelocityChange_ + r.angularAcceleration_ * static_cast<float>(dt);
        if (NonZero(dw)) {
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(dw) * rb.getAngularFactor());
            pushed = true;
        }
        if (pushed) rb.activate(true);
    }
    r.force_ = r.impulse_ = r.torque_ = r.angularImpulse_ = r.angularAcceleration_ =
        r.angularVelocityChange_ = glm::vec3(0.0f);
}

void PhysicsWorld::Impl::WriteBack(BodyRecord& b) {
    if (!b.node.inWorld) return;
    Rigidbody& r = *b.rigidbody;
    btRigidBody& rb = *b.rb();
    const bool write = b.kinematic ? b.moved : rb.isActive();
    if (write) {
        const btTransform& frame = rb.getWorldTransform();
        const glm::quat q = glm::normalize(bullet::RotationOf(frame));
        Transform& t = r.transform();
        t.SetPositionAndRotation(bullet::PositionOf(frame) - q * b.com, q);
        // What physics wrote is no teleport.
        b.version = t.version();
        MarkBoxStale(b.node);
        for (ColliderRecord* m : b.members) m->version = m->collider->transform().version();
        PlaceFollowers(b);
    }
    if (!b.kinematic && !rb.isActive()) anySleeping = true;
    b.moved = false;
    r.velocity_ = bullet::ToGlm(rb.getLinearVelocity());
    r.angularVelocity_ = bullet::ToGlm(rb.getAngularVelocity());
}

void PhysicsWorld::Impl::CollectTouching() {
    std::vector<TriggerPair>& out = current;
    out.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // Trigger nodes, and only they, take no contact response: solid pairs end here.
        constexpr int kNoResponse = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (!((m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) & kNoResponse))
            continue;
        const Node* n0 = detail::NodeOf(m->getBody0());
        const Node* n1 = detail::NodeOf(m->getBody1());
        if (!n0 || !n1 || (!n0->trigger && !n1->trigger)) continue;
        if (n0->collider && n1->collider) {
            // Two standalone colliders: every point names the same pair, which counts once if
            // any point touches.
            bool touches = false;
            for (int j = 0; j < points && !touches; ++j) touches = !(m->getContactPoint(j).getDistance() > 0);
            if (!touches) continue;
            ColliderRecord* c0 = n0->collider;
            ColliderRecord* c1 = n1->collider;
            if (c0 == c1 || (!c0->key.trigger && !c1->key.trigger) || (!c0->owner && !c1->owner)) continue;
            if (!detail::LayersCollide(c0->layer, c1->layer)) continue;
            if (c0->serial > c1->serial) std::swap(c0, c1);
            out.push_back({c0->serial, c1->serial, c0, c1});
            continue;
        }
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Manifolds keep points a little apart too; only touching ones count.
            if (p.getDistance() > 0) continue;
            ColliderRecord* c0 = detail::ColliderAt(m->getBody0(), p.m_index0);
            ColliderRecord* c1 = detail::ColliderAt(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (!c0->key.trigger && !c1->key.trigger) continue;
            if (!c0->owner && !c1->owner) continue;
            if (!detail::LayersCollide(c0->layer, c1->layer)) continue;
            if (c0->serial > c1->serial) std::swap(c0, c1);
            out.push_back({c0->serial, c1->serial, c0, c1});
        }
    }
    // Serials are never reused, so equal serials are the same records.
    if (out == foundPairs) {
        out = sortedPairs;
        return;
    }
    foundPairs = out;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    sortedPairs = out;
}

void PhysicsWorld::Impl::DispatchTriggers() {
    const std::vector<TriggerPair>& now = current;
    // Taken out of the member while callbacks run, kept for its capacity.
    std::vector<PendingEvent> events = std::move(eventScratch);
    events.clear();
    std::size_t i = 0, j = 0;
    while (i < touching.size() || j < now.size()) {
        if (j == now.size() || (i < touching.size() && touching[i] < now[j])) {
            events.push_back({TriggerEvent::Exit, touching[i].ra->collider, touching[i].rb->collider});
            ++i;
        } else if (i == touching.size() || now[j] < touching[i]) {
            events.push_back({TriggerEvent::Enter, now[j].ra->collider, now[j].rb->collider});
            ++j;
        } else {
            events.push_back({TriggerEvent::Stay, now[j].ra->collider, now[j].rb->collider});
            ++i;
            ++j;
        }
    }
    // Callbacks may add, remove or move colliders: the pairs are settled before any runs.
    touching.swap(current);
    for (const PendingEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b || !a->record_ || !b->record_) continue;
        const std::uint32_t hook = HookOf(e.kind);
        if (Heard(*a, hook)) Deliver(e.kind, *a, e.b);
        if (Collider* b2 = e.b.get(); b2 && e.a.get() && Heard(*b2, hook)) Deliver(e.kind, *b2, e.a);
    }
    eventScratch = std::move(events);
}

}  // namespace tv
