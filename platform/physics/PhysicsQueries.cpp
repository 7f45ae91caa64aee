// Ray casts and shape overlaps against the Bullet world.
#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/MathUtil.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RayShapes.h"
#include "platform/physics/WorldImpl.h"

namespace tv {

using bullet::ToBt;
using detail::ColliderRecord;
using detail::Node;

namespace {

// Rays longer than this are cut to it (a float fraction of it still resolves below a millimetre).
constexpr float kLongestRay = 10000.0f;

// The global flag is read once, as the query starts, and then travels in the filter.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

struct Filter {
    std::uint32_t mask;
    bool triggers;

    // Layer and trigger flag are read from the components, so changes count at once.
    bool Accepts(const ColliderRecord& r) const {
        const Collider& c = *r.collider;
        const int layer = c.gameObject().layer;
        // The range test must come first, since shifting by a negative count or by 32 and more is
        // undefined. With mask 5, layer 2 gives 5 >> 2 = 1 and passes; layer 1 gives 5 >> 1 = 2,
        // whose low bit is 0, and is refused.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
        return triggers || !c.isTrigger;
    }
    // A body's node holds its solid children's shapes, which are looked at one by one: it is
    // worth a look when one of them may be hit.
    bool MayAccept(const Node& n) const {
        // A node standing for one collider is settled here. A body's node gets only a provisional
        // yes, so the callbacks must ask Accepts again for the child actually hit.
        if (n.collider) return Accepts(*n.collider);
        if (!n.body) return false;
        return std::any_of(n.body->children.begin(), n.body->children.end(),
                           [&](const ColliderRecord* c) { return Accepts(*c); });
    }
    bool MayAccept(const btBroadphaseProxy* proxy) const {
        const Node* n = detail::NodeOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return n && MayAccept(*n);
    }
};

// The world brought up to date for a query through `filter`: what moved is synced and the stale
// boxes of whatever the query may hit are made.
PhysicsWorld::Impl* QueryWorld(const Filter& filter) {
    // Null means there is nothing to query, which the callers turn into no hits.
    if (!Engine::Exists()) return nullptr;
    auto* world = Engine::Current().FindSystem<PhysicsWorld>();
    if (!world) return nullptr;
    PhysicsWorld::Impl& w = world->impl();
    // Syncing comes first because placing moved bodies marks their boxes stale; flushing before it
    // would leave the broadphase searching old positions. Nodes the filter refuses are not asked
    // for, which keeps a narrow query cheap.
    w.SyncIfNeeded();
    w.FlushBoxes([&](const Node& n) { return filter.MayAccept(n); });
    return &w;
}

struct RayHit {
    ColliderRecord* record;
    // Share of the way from the ray's start to its end, so it becomes metres only when multiplied
    // by the ray's reach.
    btScalar fraction;
    btVector3 normal;
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    Filter filter;
    bool all;                  // keep every hit, not only the nearest
    std::vector<RayHit> hits;  // every hit
    RayHit nearest{};          // the nearest hit, when not keeping all
    bool hasNearest = false;

    RayCallback(Filter f, bool keepAll) : filter(f), all(keepAll) {
        // Mesh triangles met from behind are passed over, in keeping with a ray not hitting the
        // shape it starts in.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child's index as the triangle index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* record = detail::ColliderAt(r.m_collisionObject, child);
        // The object passed the coarse test, but this child may be on another layer or be a
        // trigger. Returning the fraction unchanged leaves the search as if nothing was met.
        if (!record || !filter.Accepts(*record)) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The closest fraction is deliberately left at its starting value here: lowering it would
        // cut off everything behind the first hit.
        if (all) {
            hits.push_back({record, r.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        // Narrowing the limit makes later tests ignore whatever lies farther away.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        nearest = {record, r.m_hitFraction, normal};
        hasNearest = true;
        return r.m_hitFraction;
    }
};

struct ContactCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    Filter filter;
    std::vector<ColliderRecord*> found;

    ContactCallback(const btCollisionObject* p, Filter f) : probe(p), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.MayAccept(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Contact tests report near misses as well.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side, so the collider found is whichever one is not
        // the probe.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        int index = probeFirst ? index1 : index0;
        // When the contact carries no index, the wrapper's own index is used to name the child.
        if (index < 0) index = other->m_index;
        ColliderRecord* record = detail::ColliderAt(other->getCollisionObject(), index);
        // One collider can be pushed several times, once per contact point; Overlapping removes
        // the repeats.
        if (record && filter.Accepts(*record)) found.push_back(record);
        return 0;
    }
};

// Walks the broadphase along the ray as Bullet's own ray test does, but meets boxes, spheres and
// capsules with exact tests; compounds and meshes go through Bullet.
struct RayWalk : btBroadphaseRayCallback {
    btTransform from, to;
    RayCallback& result;

    RayWalk(const btVector3& a, const btVector3& b, RayCallback& cb) : result(cb) {
        from.setIdentity();
        from.setOrigin(a);
        to.setIdentity();
        to.setOrigin(b);
        // CastRay has already turned away zero directions and distances, which would leave no
        // length to divide by here.
        const btVector3 dir = (b - a).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase tests boxes slab by slab using these inverses, so an axis the ray
            // does not move along gets a huge value instead of a division by zero. For direction
            // (0, -1, 0) the inverse is -1 on y, with sign 1, and the large value on x and z, with
            // sign 0.
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // As dir has unit length, this is the length of the segment, past which the walk need not
        // look.
        m_lambda_max = dir.dot(b - a);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start. When keeping all hits the fraction
        // never drops, so this does not trigger.
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        // The ray is taken into the object's own space, where the exact tests can work on an
        // unrotated shape at the origin. d spans the whole ray and is not normalized, so t comes
        // out as a fraction of it, comparable with Bullet's.
        const btVector3 o = pose.invXform(from.getOrigin());
        const btVector3 d = pose.invXform(to.getOrigin()) - o;
        btScalar t = 0;
        btVector3 n;
        bool hit;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                // Bullet keeps a box's extents shrunk by its collision margin; this call adds the
                // margin back to give the full size.
                hit = bullet::RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                                     t, n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = bullet::RaySphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                hit = bullet::RayCapsule(o, d, capsule->getRadius(), capsule->getHalfHeight(),
                                         capsule->getUpAxis(), t, n);
                break;
            }
            default:
                // Bullet reports to the same callback by itself, so this case returns without
                // reaching the shared code below.
                btCollisionWorld::rayTestSingle(from, to, object, shape, pose, result);
                return true;
        }
        // A tie does not replace the hit already held.
        if (hit && t < result.m_closestHitFraction) {
            // The normal is turned back to world space, hence the true passed below. The null
            // shape info makes the callback look the collider up with child index -1.
            btCollisionWorld::LocalRayResult local(object, nullptr, pose.getBasis() * n, t);
            result.addSingleResult(local, true);
        }
        return true;
    }
};

RaycastHit ToHit(const RayHit& h, const glm::vec3& origin, const glm::vec3& dir, float reach) {
    RaycastHit hit;
    // Needs the same unit dir and reach the ray was cast with: fraction 0.25 of a 40 metre reach
    // is 10 metres from the origin.
    hit.distance = h.fraction * reach;
    hit.point = origin + dir * hit.distance;
    const glm::vec3 n = bullet::ToGlm(h.normal);
    // A zero normal is passed on as it is, since normalizing it would give NaN.
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
    hit.collider = h.record->collider;
    hit.rigidbody = h.record->owner ? h.record->owner->rigidbody : nullptr;
    return hit;
}

// Every hit into `all` when given, else the nearest into `nearest`.
bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Filter filter,
             std::vector<RaycastHit>* all, RaycastHit* nearest) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    PhysicsWorld::Impl* w = QueryWorld(filter);
    if (!w) return false;
    const glm::vec3 dir = direction / length;
    // The default distance is infinite, and the end point needs finite coordinates. Fractions are
    // measured against this shortened reach, so ToHit must be given it and not maxDistance.
    const float reach = std::min(maxDistance, kLongestRay);
    RayCallback cb(filter, all != nullptr);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayWalk walk(from, to, cb);
    w->broadphase->rayTest(from, to, walk);
    if (!all) {
        if (!cb.hasNearest) return false;
        *nearest = ToHit(cb.nearest, origin, dir, reach);
        return true;
    }
    // One hit per collider, its nearest; nearest first.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHit& a, const RayHit& b) {
        // Equal fractions fall back to the serial, so that the order of results does not depend on
        // the order of the walk.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.record->serial < b.record->serial;
    });
    std::vector<RayHit> unique;
    for (const RayHit& h : cb.hits) {
        // Compounds and meshes can report the same collider more than once. As the hits are
        // sorted, the first seen is its nearest: A at 0.2, B at 0.3 and A at 0.5 leave A at 0.2
        // and B at 0.3.
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const RayHit& u) { return u.record == h.record; })) {
            unique.push_back(h);
        }
    }
    for (const RayHit& h : unique) all->push_back(ToHit(h, origin, dir, reach));
    return !unique.empty();
}

std::vector<ColliderRecord*> Overlapping(btCollisionShape& shape, const btTransform& pose, Filter filter) {
    PhysicsWorld::Impl* w = QueryWorld(filter);
    if (!w) return {};
    // The probe is never added to the world and only borrows the caller's shape, which must live
    // until the test is done.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    ContactCallback cb(&probe, filter);
    w->world->contactTest(&probe, cb);
    // Sorting by serial gives the order of joining and puts repeats side by side, which
    // std::unique needs in order to drop them.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return cb.found;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Cleared first, so that a miss leaves null handles and not the result of an earlier cast.
    hit = RaycastHit{};
    return CastRay(origin, direction, maxDistance,
                   {static_cast<std::uint32_t>(layerMask), HitsTriggers(triggers)}, nullptr, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // The returned flag adds nothing here: an empty list already says that nothing was hit.
    CastRay(origin, direction, maxDistance, {static_cast<std::uint32_t>(layerMask), HitsTriggers(triggers)},
            &hits, nullptr);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Refuses NaN as well as negative radii. Zero is allowed and raised to 0.0001 below, so it
    // acts as a test of a point.
    if (!(radius >= 0.0f)) return out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    for (ColliderRecord* r : Overlapping(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)),
                                         {static_cast<std::uint32_t>(layerMask), HitsTriggers(triggers)})) {
        out.push_back(r->collider);
    }
    return out;
}

bool Physics::CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!(radius >= 0.0f)) return false;
    const Filter filter{static_cast<std::uint32_t>(layerMask), HitsTriggers(triggers)};
    const float r = std::max(radius, 1e-4f);
    const glm::vec3 axis = p1 - p0;
    const float length = glm::length(axis);
    // With the ends all but coincident there is no axis to divide out, and the capsule is simply a
    // sphere.
    if (length < 1e-6f) {
        btSphereShape sphere(r);
        return !Overlapping(sphere, btTransform(btQuaternion::getIdentity(), ToBt(p0)), filter).empty();
    }
    // Bullet's height is the distance between the end centres, without the caps. Ends at (0, 0, 0)
    // and (0, 2, 0) with radius 0.5 give height 2, an overall length of 3 and a centre at (0, 1,
    // 0).
    btCapsuleShape capsule(r, length);  // along its local y
    const glm::quat q = math::FromToRotation(glm::vec3(0, 1, 0), axis / length);
    return !Overlapping(capsule, bullet::ToBt((p0 + p1) * 0.5f, q), filter).empty();
}

}  // namespace tv
