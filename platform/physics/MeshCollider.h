#pragma once
// A static triangle mesh (ground, walls, props): a surface, not a solid, so a shape wholly inside
// it touches nothing. Triangles are set from code, or read from a generated mesh file named by
// `mesh` when none were set. On a rigid body it moves with the body but takes no part in its
// dynamics (mass, centre of mass and contacts of the body come from its other colliders).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace tv {

class MeshCollider : public Collider {
public:
    std::string mesh;  ///< generated mesh name ("Rock": <generated>/meshes/Rock.tvm); used when no
                       ///< triangles were set

    Kind kind() const override { return Kind::Mesh; }

    /// Replaces the triangles: three indices into `vertices` (local space) per triangle.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    /// Changes with every SetMesh.
    std::uint32_t meshRevision() const { return revision_; }

protected:
    Bounds localBounds() const override;

private:
    friend struct TypeDescriber<MeshCollider>;  // the field table copies the triangles
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::uint32_t revision_ = 0;
};

}  // namespace tv
