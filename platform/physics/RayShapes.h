#pragma once
// Exact ray tests against the primitive shapes, in the shape's own space (centred on its origin):
// much cheaper than Bullet's general convex cast, which rays would otherwise take. The ray runs
// from `o` to `o + d`; on a hit, `t` is the fraction of d where it enters and `n` the outward unit
// normal there. A ray that starts inside (or on) a shape does not hit it, as in Bullet.
#include <LinearMath/btVector3.h>

namespace tv::bullet {

inline bool RaySphere(const btVector3& o, const btVector3& d, btScalar radius, btScalar& t, btVector3& n) {
    const btScalar c = o.length2() - radius * radius;
    if (c <= 0) return false;
    const btScalar a = d.length2();
    const btScalar b = o.dot(d);
    if (b >= 0 || a <= 0) return false;  // pointing away
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar hit = (-b - btSqrt(disc)) / a;
    if (hit < 0 || hit > 1) return false;
    t = hit;
    n = (o + d * hit) / radius;
    return true;
}

inline bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t, btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (o[i] < -half[i] || o[i] > half[i]) inside = false;
        if (d[i] == 0) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i];
        btScalar t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) btSwap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        if (t1 < leave) leave = t1;
        if (enter > leave) return false;
    }
    if (inside || axis < 0 || enter < 0 || enter > 1) return false;
    t = enter;
    n.setZero();
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

/// A capsule whose end spheres of `radius` sit at ±halfHeight on `axis`.
inline bool RayCapsule(const btVector3& o, const btVector3& d, btScalar radius, btScalar halfHeight, int axis,
                       btScalar& t, btVector3& n) {
    const btScalar r2 = radius * radius;
    // Starting inside: the closest point of the core segment is within the radius.
    btVector3 core(0, 0, 0);
    core[axis] = btClamped(o[axis], -halfHeight, halfHeight);
    if ((o - core).length2() <= r2) return false;

    btScalar best = BT_LARGE_FLOAT;
    // The side: the infinite cylinder around the axis, kept where it lies between the ends.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    if (a > 0) {
        const btScalar b = o[u] * d[u] + o[v] * d[v];
        const btScalar c = o[u] * o[u] + o[v] * o[v] - r2;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar hit = (-b - btSqrt(disc)) / a;
            const btScalar along = o[axis] + d[axis] * hit;
            if (hit >= 0 && hit <= 1 && along >= -halfHeight && along <= halfHeight) {
                best = hit;
                n.setZero();
                n[u] = (o[u] + d[u] * hit) / radius;
                n[v] = (o[v] + d[v] * hit) / radius;
            }
        }
    }
    // The caps.
    for (btScalar end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar hit;
        btVector3 normal;
        if (RaySphere(o - centre, d, radius, hit, normal) && hit < best) {
            best = hit;
            n = normal;
        }
    }
    if (best > 1) return false;
    t = best;
    return true;
}

}  // namespace tv::bullet
