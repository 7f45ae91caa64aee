#pragma once
// Closest points between a capsule's core segment and boxes, spheres and triangles: the exact
// geometry behind the capsule contacts (CapsuleContacts.cpp), which Bullet would otherwise find
// with its general iterative convex solver. Private to platform/physics.
#include <LinearMath/btVector3.h>

namespace tv::bullet {

/// A contact of a sphere (centre `centre`, radius r) with a surface: `onSurface` is the nearest
/// surface point, `normal` points from the surface to the centre, `distance` is centre to surface
/// (negative when the centre lies inside a solid).
struct SurfaceHit {
    btVector3 onSurface;
    btVector3 normal;
    btScalar distance;
};

/// Nearest point of a box (half extents `half`, centred on the origin) to `p`.
inline SurfaceHit NearestOnBox(const btVector3& p, const btVector3& half) {
    btVector3 c(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                btClamped(p.z(), -half.z(), half.z()));
    const btVector3 diff = p - c;
    const btScalar d2 = diff.length2();
    if (d2 > btScalar(1e-12)) {
        const btScalar d = btSqrt(d2);
        return {c, diff / d, d};
    }
    // Inside: out through the nearest face.
    int axis = 0;
    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        const btScalar room = half[i] - btFabs(p[i]);
        if (room < least) {
            least = room;
            axis = i;
        }
    }
    btVector3 n(0, 0, 0);
    n[axis] = p[axis] < 0 ? -1 : 1;
    btVector3 face = p;
    face[axis] = n[axis] * half[axis];
    return {face, n, -least};
}

/// Squared distance from a point on segment a→b (at fraction s) to the box.
inline btScalar BoxDistance2(const btVector3& a, const btVector3& b, btScalar s, const btVector3& half) {
    const btVector3 p = a + (b - a) * s;
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar over = btFabs(p[i]) - half[i];
        if (over > 0) d2 += over * over;
    }
    return d2;
}

/// Fraction along a→b of the point nearest to the box. The distance is convex along the
/// segment, so a golden-section search finds it; where the segment passes through the box, the
/// point deepest inside (furthest from the surface) is taken instead.
inline btScalar SegmentNearestToBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    // Lying wholly over one face (a figure standing on the ground): the distance is that face's,
    // linear along the segment, so the nearer end is the answer.
    for (int i = 0; i < 3; ++i) {
        const btScalar da = btFabs(a[i]) - half[i], db = btFabs(b[i]) - half[i];
        if (da <= 0 || db <= 0 || (a[i] < 0) != (b[i] < 0)) continue;
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        if (btFabs(a[j]) > half[j] || btFabs(b[j]) > half[j] || btFabs(a[k]) > half[k] ||
            btFabs(b[k]) > half[k])
            break;
        if (btFabs(da - db) > btScalar(1e-4)) return da < db ? 0 : 1;  // level: any point, searched below
        break;
    }
    const btScalar g = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    auto cost = [&](btScalar s) {
        const btScalar d2 = BoxDistance2(a, b, s, half);
        if (d2 > 0) return d2;
        return NearestOnBox(a + (b - a) * s, half).distance;  // ≤ 0 inside: deeper is smaller
    };
    btScalar f1 = cost(x1), f2 = cost(x2);
    for (int i = 0; i < 20; ++i) {  // the bracket shrinks to 0.618^20 ≈ 7e-5 of the segment
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = cost(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = cost(x2);
        }
    }
    return (lo + hi) * btScalar(0.5);
}

/// Fraction along a→b of the point nearest to p.
inline btScalar SegmentNearestToPoint(const btVector3& a, const btVector3& b, const btVector3& p) {
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    if (len2 <= btScalar(1e-12)) return 0;
    return btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1));
}

/// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
inline btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                                   const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

/// Nearest points of segments p1→q1 and p2→q2 (Ericson 5.1.9): fractions s and t.
inline void NearestOfSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                              const btVector3& q2, btScalar& s, btScalar& t) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    const btScalar eps = btScalar(1e-12);
    if (a <= eps && e <= eps) {
        s = t = 0;
        return;
    }
    if (a <= eps) {
        s = 0;
        t = btClamped(f / e, btScalar(0), btScalar(1));
        return;
    }
    const btScalar c = d1.dot(r);
    if (e <= eps) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
        return;
    }
    const btScalar b = d1.dot(d2), denom = a * e - b * b;
    s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
    t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
    }
}

/// Nearest points of segment a→b and triangle (v0, v1, v2): the fraction along the segment and
/// the triangle point. A segment piercing the triangle meets it at distance 0.
inline btScalar SegmentNearestToTriangle(const btVector3& a, const btVector3& b, const btVector3& v0,
                                         const btVector3& v1, const btVector3& v2, btVector3& onTriangle) {
    const btVector3 n = (v1 - v0).cross(v2 - v0);
    const btScalar da = n.dot(a - v0), db = n.dot(b - v0);
    if ((da < 0) != (db < 0) && n.length2() > btScalar(1e-18)) {
        const btScalar s = da / (da - db);
        const btVector3 p = a + (b - a) * s;
        if ((NearestOnTriangle(p, v0, v1, v2) - p).length2() <= btScalar(1e-12)) {
            onTriangle = p;
            return s;
        }
    }
    btScalar bestS = 0;
    btScalar best = BT_LARGE_FLOAT;
    auto consider = [&](btScalar s, const btVector3& q) {
        const btScalar d2 = (a + (b - a) * s - q).length2();
        if (d2 < best) {
            best = d2;
            bestS = s;
            onTriangle = q;
        }
    };
    consider(0, NearestOnTriangle(a, v0, v1, v2));
    consider(1, NearestOnTriangle(b, v0, v1, v2));
    const btVector3* corners[3] = {&v0, &v1, &v2};
    for (int i = 0; i < 3; ++i) {
        const btVector3& e0 = *corners[i];
        const btVector3& e1 = *corners[(i + 1) % 3];
        btScalar s, t;
        NearestOfSegments(a, b, e0, e1, s, t);
        consider(s, e0 + (e1 - e0) * t);
    }
    return bestS;
}

}  // namespace tv::bullet
