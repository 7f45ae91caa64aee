#pragma once
// Rotation helpers for the left-handed y-up world: +x right, +y up, +z forward. Positive angles
// turn clockwise seen from the axis's positive end, so a positive x angle pitches forward down.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv::math {

/// Rotation from Euler angles in degrees, applied about z, then x, then y (q = qY·qX·qZ).
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
/// Euler angles in degrees of a rotation, each in [0, 360).
glm::vec3 ToEuler(const glm::quat& q);
/// Rotation whose forward (+z) is `forward` and whose up leans to `up`; identity for a zero
/// forward; the shortest arc from +z when forward and up are parallel.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// Angle in degrees between two rotations.
float Angle(const glm::quat& a, const glm::quat& b);
/// Turns a towards b by at most maxDegrees, never past b.
glm::quat RotateTowards(const glm::quat& a, const glm::quat& b, float maxDegrees);
/// Spherical interpolation along the shortest arc, t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
/// Normalised linear interpolation along the shortest arc, t clamped to [0, 1].
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);
/// Moves current towards target by at most maxDelta, never past it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
/// Rotation turning direction `from` onto direction `to` along the shortest arc.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
float Clamp01(float v);
float Lerp(float a, float b, float t);                            ///< t clamped to [0, 1]
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  ///< t clamped to [0, 1]
/// Wraps degrees into [0, 360).
float WrapDegrees(float degrees);
/// Signed shortest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace tv::math
