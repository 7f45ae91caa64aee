#pragma once
// Axis-aligned boxes (min and max corners) and view frustums, for culling and picking. The
// colliders' bounds (centre and extents) are tv::Bounds in platform/physics.
#include <glm/glm.hpp>

namespace tv {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }  ///< half the size on each axis
    void Encapsulate(const Aabb& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    /// The box around this box carried by `m` (rotation, scale, translation).
    Aabb Transformed(const glm::mat4& m) const;
};

/// The six planes of a view volume, pointing inwards, from a view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];

    static Frustum FromMatrix(const glm::mat4& viewProjection);
    /// False only when the box is wholly outside one plane (conservative near the corners).
    bool Intersects(const Aabb& b) const;
};

}  // namespace tv
