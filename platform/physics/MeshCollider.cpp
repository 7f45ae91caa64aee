/*
 * Holds a collider's triangles and measures the local box around them, shifted by the collider's
 * centre.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/scenefile/Fields.h"

using tv::MeshCollider;

TV_REGISTER_COMPONENT(MeshCollider) {
    t.Base<tv::Collider>();
    t.Field("mesh", &MeshCollider::mesh);
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("indices", &MeshCollider::indices_);
}

namespace tv {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Shape keys taken before this no longer hold, even when the new triangles have the same
    // counts.
    ++revision_;
}

Bounds MeshCollider::localBounds() const {
    // front() needs at least one vertex; without triangles the box is a point at the centre.
    if (vertices_.empty()) return Bounds(center, glm::vec3(0.0f));
    glm::vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return Bounds::FromMinMax(lo + center.get(), hi + center.get());
}

}  // namespace tv
