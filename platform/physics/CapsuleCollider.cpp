/*
 * Registers the capsule's fields and derives its measures under scale. The scaled radius feeds the
 * scaled segment, and both feed the world bounds.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/scenefile/Fields.h"

using tv::CapsuleCollider;

TV_REGISTER_COMPONENT(CapsuleCollider) {
    t.Base<tv::Collider>();
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

namespace tv {
namespace {
// Keeps a stray direction a valid vector index: -1 acts as x, 7 as z.
int Axis(int direction) {
    return std::clamp(direction, 0, 2);
}
}  // namespace

float CapsuleCollider::ScaledRadius(const glm::vec3& scale) const {
    const int a = Axis(direction);
    // The larger cross scale wins, so the caps stay round: radius 0.5 along y under scale (2, 1,
    // 3) gives 1.5.
    return std::abs(radius) * std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
}

float CapsuleCollider::ScaledSegment(const glm::vec3& scale) const {
    const float r = ScaledRadius(scale);
    // Zero means a sphere: height 2 with that radius would give -1.
    return std::max(0.0f, std::abs(height) * scale[Axis(direction)] - 2.0f * r);
}

Bounds CapsuleCollider::localBounds() const {
    glm::vec3 size(2.0f * radius);
    size[Axis(direction)] = std::max(height.get(), 2.0f * radius);
    return Bounds(center, size);
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const float r = ScaledRadius(scale);
    glm::vec3 axis(0.0f);
    axis[Axis(direction)] = 1.0f;
    const glm::vec3 half = t.rotation() * axis * (0.5f * ScaledSegment(scale));
    const glm::vec3 c = t.TransformPoint(center);
    // The box around both end centres, grown by the radius, encloses the capsule exactly.
    const glm::vec3 lo = glm::min(c - half, c + half) - glm::vec3(r);
    const glm::vec3 hi = glm::max(c - half, c + half) + glm::vec3(r);
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace tv
