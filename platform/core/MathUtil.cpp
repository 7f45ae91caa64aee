/*
 * Builds, measures and blends rotations, and steps or interpolates floats and vectors, without
 * keeping any state. The public functions take and return angles in degrees, and radians appear
 * only around the trigonometry. Blends first flip one quaternion when the dot product is negative,
 * because q and -q are the same rotation but lie on different arcs. Slerp and RotateTowards share
 * one helper and differ only in how they choose t.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace tv::math {

namespace {
// The sine and cosine of half an angle, as glm::angleAxis takes them; a zero angle skips both
// (sin(±0) is ±0, cos(±0) is 1): pose clips turn most joints about one axis only.
inline void HalfTurn(float radians, float& s, float& c) {
    const float half = radians * 0.5f;
    if (half == 0.0f) {
        s = half;
        c = 1.0f;
    } else {
        s = std::sin(half);
        c = std::cos(half);
    }
}
}  // namespace

glm::quat Euler(const glm::vec3& d) {
    // Never glm::quat(vec3): it applies another order. These are glm::angleAxis's values.
    float sx, cx, sy, cy, sz, cz;
    HalfTurn(glm::radians(d.x), sx, cx);
    HalfTurn(glm::radians(d.y), sy, cy);
    HalfTurn(glm::radians(d.z), sz, cz);
    return glm::quat(cy, glm::vec3(0, 1, 0) * sy) * glm::quat(cx, glm::vec3(1, 0, 0) * sx) *
           glm::quat(cz, glm::vec3(0, 0, 1) * sz);
}

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -450 gives -90 here and 270 after the next line.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // Round-off just below 360 reads as 0, as does -0.
    if (w >= 359.9999f) w = 0.0f;
    return w + 0.0f;
}

glm::vec3 ToEuler(const glm::quat& q) {
    float y = 0, x = 0, z = 0;
    // The YXZ extraction mirrors the order Euler composes in, so Euler(ToEuler(q)) gives the same
    // rotation up to round-off.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 a = from / lf, b = to / lt;
    float c = glm::dot(a, b);
    // Opposite directions have no single shortest arc, so take a half turn about an axis
    // perpendicular to a. From +z to -z, the axis is (0, -1, 0).
    if (c < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        // With a along x the first cross product vanishes; y cannot be parallel to it as well.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::rotation(a, b);
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 side = glm::cross(up, f);
    // With up parallel to forward there is no side axis to normalise.
    if (glm::dot(side, side) < 1e-12f) return FromToRotation(glm::vec3(0, 0, 1), f);
    // Columns: right, up, forward (left-handed basis with +z forward).
    glm::vec3 r = glm::normalize(side);
    // f and r are perpendicular unit vectors, so u needs no normalising; it is up without its part
    // along f.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // fabs treats q and -q as equal, and the cap keeps round-off above 1 out of acos.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, and RotateTowards relies on
    // this exact 0.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return glm::degrees(2.0f * std::acos(d));
}

namespace {
glm::quat SlerpUnclamped(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}
}  // namespace

glm::quat RotateTowards(const glm::quat& a, const glm::quat& b, float maxDegrees) {
    float angle = Angle(a, b);
    if (angle == 0.0f) return b;
    // With 90 degrees to go and maxDegrees 30, t is 1/3.
    return SlerpUnclamped(a, b, std::min(1.0f, maxDegrees / angle));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    glm::quat e = glm::dot(a, b) < 0 ? -b : b;
    // After the sign flip, unit inputs blend to a length of at least about 0.7, so normalising is
    // well defined.
    glm::quat r(a.w + (e.w - a.w) * t, a.x + (e.x - a.x) * t, a.y + (e.y - a.y) * t, a.z + (e.z - a.z) * t);
    return glm::normalize(r);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDelta, where the division below would otherwise be
    // by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // From 350 to 10 the raw difference is -340, which becomes 20; exactly -180 becomes 180.
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace tv::math
