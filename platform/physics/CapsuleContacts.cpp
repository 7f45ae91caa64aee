/*
 * Makes Bullet's contacts for capsules against boxes, spheres and triangles, and for spheres
 * against boxes, from the nearest points of the round shape's core segment. The dispatcher calls a
 * registered create function for a pair, which builds an algorithm that then handles that pair's
 * tests. Each test finds the round side, measures the other shape from points on the core, and
 * passes the hits through one reporting step into the contact manifold. Trigger pairs take shorter
 * ways, since one touching point is enough for them.
 */
#include "platform/physics/CapsuleContacts.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/CapsuleGeometry.h"

namespace tv::bullet {
namespace {

enum class Other { Box, Sphere, Triangle };

struct Capsule {
    btVector3 a, b;  // core segment ends, world space; one point for a sphere
    btScalar radius;
    bool point;            // a sphere: a capsule of no length
    bool trigger = false;  // either side is a trigger: no response, one point is enough
};

Capsule CapsuleOf(const btCollisionObjectWrapper& w) {
    const btTransform& t = w.getWorldTransform();
    if (w.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto* sphere = static_cast<const btSphereShape*>(w.getCollisionShape());
        return {t.getOrigin(), t.getOrigin(), sphere->getRadius(), true};
    }
    const auto* shape = static_cast<const btCapsuleShape*>(w.getCollisionShape());
    btVector3 axis(0, 0, 0);
    // Bullet's half height leaves out the caps, so these are the centres of the end spheres.
    axis[shape->getUpAxis()] = shape->getHalfHeight();
    return {t * -axis, t * axis, shape->getRadius(), false};
}

// The round side of a pair: the capsule against a sphere, else whichever is not the box or
// triangle (a capsule or a sphere).
bool RoundFirst(const btCollisionObjectWrapper& w0, Other other) {
    // Pairs are registered in both orders, so either side may come first. Against a sphere both
    // sides are round, and only the capsule type tells them apart.
    const int type = w0.getCollisionShape()->getShapeType();
    if (other == Other::Sphere) return type == CAPSULE_SHAPE_PROXYTYPE;
    return type == CAPSULE_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE;
}

// Reports one contact between a sphere of the capsule's core (centre `centre`) and the other
// shape, in Bullet's terms: the point lies on the second shape of the pair and the normal points
// from it to the first.
void Report(btManifoldResult& out, bool roundFirst, const btVector3& centre, btScalar radius,
            const SurfaceHit& hit, btScalar threshold) {
    // The hit is measured from the core, so taking off the radius gives the gap between surfaces,
    // negative when they overlap: a centre 0.4 away with radius 0.5 gives -0.1. Small positive
    // gaps up to the threshold are still reported.
    const btScalar depth = hit.distance - radius;
    if (depth > threshold) return;
    if (roundFirst) {
        out.addContactPoint(hit.normal, hit.onSurface, depth);
    } else {
        // Here the round shape is second, so the point moves to its own surface and the normal is
        // turned round.
        out.addContactPoint(-hit.normal, centre - hit.normal * radius, depth);
    }
}

class CapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                     const btCollisionObjectWrapper* w1, Other other)
        : btActivatingCollisionAlgorithm(ci, w0, w1), other_(other), manifold_(ci.m_manifold) {
        // A manifold handed in is shared with the caller, as when a mesh is tested triangle by
        // triangle. Only one obtained here is cleared, refreshed, listed and released by this
        // object.
        if (!manifold_) {
            manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
            own_ = true;
        }
    }
    ~CapsuleAlgorithm() override {
        if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!manifold_) return;
        out->setPersistentManifold(manifold_);
        const bool roundFirst = RoundFirst(*w0, other_);
        const btCollisionObjectWrapper& cw = roundFirst ? *w0 : *w1;
        const btCollisionObjectWrapper& ow = roundFirst ? *w1 : *w0;
        Capsule cap = CapsuleOf(cw);
        cap.trigger = !cw.getCollisionObject()->hasContactResponse() ||
                      !ow.getCollisionObject()->hasContactResponse();
        // The larger limit applies, so a query that asks for a wider distance still gets its
        // points.
        const btScalar threshold =
            btMax(manifold_->getContactBreakingThreshold(), out->m_closestPointDistanceThreshold);
        // A trigger pair only asks whether they touch now: its one point is made afresh each
        // test, with nothing kept from earlier ones to match or refresh.
        if (cap.trigger && own_) manifold_->clearManifold();
        switch (other_) {
            case Other::Box:
                Box(*out, roundFirst, cap, ow, threshold);
                break;
            case Other::Sphere:
                Sphere(*out, roundFirst, cap, ow, threshold);
                break;
            case Other::Triangle:
                Triangle(*out, roundFirst, cap, ow, threshold);
                break;
        }
        // Drops kept points that have since separated or slid away. A shared manifold is left to
        // its owner, as it may hold points of other triangles.
        if (own_ && !cap.trigger) out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of the step: 1 means no earlier impact is reported.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // Listing a shared manifold here would hand it out a second time beside its owner's.
        if (manifold_ && own_) manifolds.push_back(manifold_);
    }

private:
    // The nearest core point, and each end unless it is that point.
    template <class Near>
    static void Spheres(btManifoldResult& out, bool roundFirst, const Capsule& cap, btScalar nearest,
                        btScalar threshold, Near hitAt) {
        // A share of the core's length, not a distance. With nearest = 0.5 three points are tried;
        // with nearest = 0 only that point and the far end, so the same contact is not added
        // twice.
        const btScalar kSame = btScalar(1e-3);
        const btVector3 centre = cap.a + (cap.b - cap.a) * nearest;
        Report(out, roundFirst, centre, cap.radius, hitAt(centre), threshold);
        // A trigger only asks whether they touch, which the deepest point answers.
        if (cap.point || cap.trigger) return;
        if (nearest > kSame) Report(out, roundFirst, cap.a, cap.radius, hitAt(cap.a), threshold);
        if (nearest < 1 - kSame) Report(out, roundFirst, cap.b, cap.radius, hitAt(cap.b), threshold);
    }

    static void Box(btManifoldResult& out, bool roundFirst, const Capsule& cap,
                    const btCollisionObjectWrapper& box, btScalar threshold) {
        const btTransform& t = box.getWorldTransform();
        const btVector3 half =
            static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
        // In the box's own frame its faces lie along the axes, which the slab test and the nearest
        // point searches rely on.
        const btVector3 a = t.invXform(cap.a), b = t.invXform(cap.b);
        // Far apart: nothing to do (the broadphase boxes only roughly overlap).
        const btScalar reach = cap.radius + threshold;
        for (int i = 0; i < 3; ++i) {
            if (btMin(a[i], b[i]) > half[i] + reach || btMax(a[i], b[i]) < -half[i] - reach) return;
        }
        // A trigger only asks whether they touch: an end already inside answers without a search.
        if (cap.trigger && !cap.point) {
            for (const btVector3* end : {&a, &b}) {
                SurfaceHit h = NearestOnBox(*end, half);
                // Compared with zero rather than the threshold: an end that is merely near does
                // not settle the matter, as the middle of the core may be touching.
                if (h.distance - cap.radius > 0) continue;
                // Back to world space: the point takes the whole transform, the normal only the
                // rotation.
                h.onSurface = t * h.onSurface;
                h.normal = t.getBasis() * h.normal;
                Report(out, roundFirst, end == &a ? cap.a : cap.b, cap.radius, h, threshold);
                return;
            }
        }
        // Both ends of a sphere's core coincide, so any parameter gives the same centre and no
        // search is needed.
        const btScalar s = cap.point ? 0 : SegmentNearestToBox(a, b, half);
        Spheres(out, roundFirst, cap, s, threshold, [&](const btVector3& centre) {
            SurfaceHit h = NearestOnBox(t.invXform(centre), half);
            h.onSurface = t * h.onSurface;
            h.normal = t.getBasis() * h.normal;
            return h;
        });
    }

    static void Sphere(btManifoldResult& out, bool roundFirst, const Capsule& cap,
                       const btCollisionObjectWrapper& sphere, btScalar threshold) {
        const btVector3 c = sphere.getWorldTransform().getOrigin();
        const btScalar r = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
        // Two round shapes touch at one place, so only the nearest core point is reported, without
        // the extra end contacts.
        const btScalar s = SegmentNearestToPoint(cap.a, cap.b, c);
        const btVector3 centre = cap.a + (cap.b - cap.a) * s;
        btVector3 diff = centre - c;
        const btScalar d = diff.length();
        // Centres together: push out across the capsule's axis.
        btVector3 n = d > btScalar(1e-6) ? diff / d : AcrossAxis(cap.b - cap.a);
        // The hit is on the other sphere's surface. With d = 1.2, r = 0.5 and a capsule radius of
        // 0.4, the distance is 0.7 and the reported gap 0.3.
        Report(out, roundFirst, centre, cap.radius, {c + n * r, n, d - r}, threshold);
    }

    static btVector3 AcrossAxis(const btVector3& axis) {
        btVector3 p, q;
        // btPlaneSpace1 expects a unit vector, and a core of no length cannot be normalized, so y
        // takes its place.
        btPlaneSpace1(axis.length2() > 0 ? axis.normalized() : btVector3(0, 1, 0), p, q);
        return p;
    }

    static void Triangle(btManifoldResult& out, bool roundFirst, const Capsule& cap,
                         const btCollisionObjectWrapper& tri, btScalar threshold) {
        const auto* shape = static_cast<const btTriangleShape*>(tri.getCollisionShape());
        const btTransform& t = tri.getWorldTransform();
        const btVector3 v0 = t * shape->m_vertices1[0], v1 = t * shape->m_vertices1[1],
                        v2 = t * shape->m_vertices1[2];
        btVector3 face = (v1 - v0).cross(v2 - v0);
        // The squared length is four times the squared area; near zero there is no usable normal.
        if (face.length2() <= btScalar(1e-18)) return;  // degenerate
        face.normalize();
        // The face normal on the capsule's side, for centres lying in the triangle itself.
        if (face.dot((cap.a + cap.b) * btScalar(0.5) - v0) < 0) face = -face;
        const btScalar margin = shape->getMargin();  // triangles are thickened by their margin
        btVector3 onTriangle;
        const btScalar s = SegmentNearestToTriangle(cap.a, cap.b, v0, v1, v2, onTriangle);
        // Measured afresh for each centre, so an end beyond the triangle's edge gets a normal
        // slanting away from that edge. The face normal serves only where the centre lies on the
        // triangle and the difference has no direction.
        auto hitAt = [&](const btVector3& centre) {
            const btVector3 q = NearestOnTriangle(centre, v0, v1, v2);
            const btVector3 diff = centre - q;
            const btScalar d = diff.length();
            const btVector3 n = d > btScalar(1e-6) ? diff / d : face;
            // The margin moves the surface out along the normal and shortens the distance by the
            // same amount.
            return SurfaceHit{q + n * margin, n, d - margin};
        };
        const btVector3 centre = cap.a + (cap.b - cap.a) * s;
        // No other core point is nearer than this one, so if it is out of reach the ends are too.
        if ((centre - onTriangle).length() - margin - cap.radius > threshold) return;
        Spheres(out, roundFirst, cap, s, threshold, hitAt);
    }

    Other other_;
    btPersistentManifold* manifold_;
    bool own_ = false;
};

template <Other kind>
struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        // The dispatcher supplies the memory and takes it back after the destructor has been run
        // explicitly, so the object is built in place and never deleted.
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleAlgorithm));
        return new (memory) CapsuleAlgorithm(ci, w0, w1, kind);
    }
};

}  // namespace

struct CapsuleContacts::Funcs {
    CreateFunc<Other::Box> box;
    CreateFunc<Other::Sphere> sphere;
    CreateFunc<Other::Triangle> triangle;
};

CapsuleContacts::CapsuleContacts() : funcs_(std::make_unique<Funcs>()) {}
// Defined here because the unique_ptr needs the complete Funcs type to destroy it.
CapsuleContacts::~CapsuleContacts() = default;

// The dispatcher looks functions up by the ordered pair of types, hence both orders. It keeps raw
// pointers to the functions, so this object must outlive the dispatcher's use of them. Sphere
// against sphere and sphere against triangle are left as the dispatcher had them.
void CapsuleContacts::RegisterWith(btCollisionDispatcher& dispatcher) {
    const int capsule = CAPSULE_SHAPE_PROXYTYPE;
    const int sphere = SPHERE_SHAPE_PROXYTYPE;
    dispatcher.registerCollisionCreateFunc(capsule, BOX_SHAPE_PROXYTYPE, &funcs_->box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, capsule, &funcs_->box);
    dispatcher.registerCollisionCreateFunc(sphere, BOX_SHAPE_PROXYTYPE, &funcs_->box);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, sphere, &funcs_->box);
    dispatcher.registerCollisionCreateFunc(capsule, sphere, &funcs_->sphere);
    dispatcher.registerCollisionCreateFunc(sphere, capsule, &funcs_->sphere);
    dispatcher.registerCollisionCreateFunc(capsule, TRIANGLE_SHAPE_PROXYTYPE, &funcs_->triangle);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, capsule, &funcs_->triangle);
}

}  // namespace tv::bullet
