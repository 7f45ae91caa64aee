#pragma once
// Draws one of the generated meshes at its object's pose. A mesh with joints is an articulated
// figure: when an Animator sits on the object or one of its parents, each vertex follows its
// joint's skin matrix (rigidly); without one it stands in its rest pose.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/mesh/Aabb.h"

namespace tv {

struct MeshAsset;

class MeshRenderer : public Component {
public:
    std::string mesh;             ///< generated mesh name ("rock"), without ".tvm"; empty draws nothing
    glm::vec4 color{1.0f};        ///< RGBA tint multiplied with the vertex colours (alpha unused)
    bool castShadow = false;      ///< a soft dark disc on the ground under it
    float shadowRadius = 0;       ///< metres; 0 sizes the disc from the mesh's footprint
    bool isStatic = false;        ///< never moves: merged with its neighbours into static batches

    /// The mesh named by `mesh`, loaded on first use (also headless); null when it cannot be.
    const MeshAsset* asset();
    /// World-space box around the mesh (rest pose; figures get room for their limbs).
    Aabb bounds();
    /// Local-to-world matrix, cached until the transform moves.
    const glm::mat4& worldMatrix();
    /// Drawn as part of a static batch rather than on its own.
    bool batched() const { return batch_ != 0; }
    /// Moved after it was batched: drawn on its own for good.
    bool refused() const { return refused_; }

    /// Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<Handle<MeshRenderer>>& all();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class StaticBatchStore;
    void Refresh();

    std::shared_ptr<const MeshAsset> asset_;
    std::string loadedName_;         // what asset_ was loaded for
    glm::mat4 world_{1.0f};
    Aabb worldBounds_;
    std::uint32_t worldVersion_ = 0;  // transform version world_ belongs to; 0 = never
    const MeshAsset* boundsAsset_ = nullptr;
    std::uint32_t batch_ = 0;         // id of the static batch drawing it; 0 = none
    std::size_t registryIndex_ = 0;
    bool refused_ = false;
};

}  // namespace tv
