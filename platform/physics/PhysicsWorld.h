#pragma once
// The physics system: one Bullet world per engine, created when the first collider or body
// wakes (Engine::Current().GetSystem<PhysicsWorld>()). Colliders and bodies join it in OnEnable
// and leave it in OnDisable; their Bullet objects are built at the next step or query.
//
// One fixed step: bring Bullet up to date (transforms changed outside physics are teleports,
// changed fields rebuild shapes), apply forces, simulate exactly one step of the fixed delta,
// write dynamic bodies' poses back to their transforms, then diff the overlapping trigger pairs
// against the last step and dispatch OnTriggerEnter / Stay / Exit in a stable order (by the
// order in which the colliders joined). The Bullet world is built afresh whenever it has been
// emptied (a scene change), so the same set-up and inputs give the same results.
#include <cstddef>
#include <memory>

#include "platform/core/Engine.h"

namespace tv {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(double dt) override;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    /// Brings Bullet up to date with what moved or changed since the last step (queries call it).
    void Sync();
    /// Layer pairs were ignored or restored: every pair is checked again.
    void LayerMatrixChanged();
    /// Bullet collision objects in the world (bodies and standalone colliders).
    std::size_t objectCount() const;
    /// Pairs of them whose broadphase boxes overlap (what a step may test); for benchmarks.
    std::size_t pairCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
