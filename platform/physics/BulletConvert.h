#pragma once
// GLM <-> Bullet, written out so the component orders stay explicit: glm::quat stores and
// constructs as (w, x, y, z), btQuaternion as (x, y, z, w). Private to platform/physics.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv::bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    glm::quat r;
    r.w = q.w();
    r.x = q.x();
    r.y = q.y();
    r.z = q.z();
    return r;
}

inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
inline glm::vec3 PositionOf(const btTransform& t) {
    return ToGlm(t.getOrigin());
}
inline glm::quat RotationOf(const btTransform& t) {
    return ToGlm(t.getRotation());
}

}  // namespace tv::bullet
