#pragma once
// What one camera draws this frame: the static batches, instanced groups of repeated meshes,
// posed figures and blob shadows that survive culling against the view frustum, the draw
// distance under the fog and the camera's layers. Collecting it needs no GPU, so culling runs
// (and is tested) headless.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

class Camera;
struct MeshAsset;
struct StaticBatch;
struct SkyMaterial;

/// Per-instance data, as the GPU reads it.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
};

/// One mesh drawn several times in one call.
struct InstanceGroup {
    const MeshAsset* mesh = nullptr;
    std::vector<MeshInstance> instances;
};

/// A figure posed by its animator: drawn on its own with its skin matrices.
struct PosedFigure {
    const MeshAsset* mesh = nullptr;
    MeshInstance instance;
    const std::vector<glm::mat4>* skin = nullptr;  ///< per joint, valid until the next frame step
};

struct BlobShadow {
    glm::vec3 center{0.0f};  ///< on the ground under the object
    float radius = 0.5f;     ///< metres
    float strength = 0.5f;   ///< darkness at the centre, 0–1 (fades with the fog)
};

/// How far things are drawn.
struct ViewDistances {
    float drawDistance = 1000;  ///< metres: nothing beyond (the fog's end, or the far plane)
    /// Metres of draw distance per metre of an object's radius: small things (rocks, pickups)
    /// stop being drawn before they shrink below a few pixels. 0 turns this off.
    float detailDistancePerMetre = 0;
    float fogStart = 0, fogEnd = 0;  ///< for fading blob shadows; fogEnd <= fogStart: no fog

    /// The distances a camera uses with the scene's sky material.
    static ViewDistances For(const Camera& camera, const SkyMaterial& sky, bool fog);
};

class RenderQueue {
public:
    std::vector<const StaticBatch*> batches;
    std::vector<InstanceGroup> groups;   ///< one per mesh, each with at least one instance
    std::vector<PosedFigure> figures;
    std::vector<BlobShadow> blobs;

    /// Fills the queue for `camera` (previous contents are dropped, storage is kept).
    void Collect(const Camera& camera, const ViewDistances& distances);
    void Clear();
    /// Draw calls and triangles the queue will cost (blobs as one call).
    std::uint32_t drawCalls() const;
    std::uint64_t triangles() const;

private:
    std::unordered_map<std::uint32_t, std::size_t> groupIndex_;  // mesh id -> groups index
};

}  // namespace tv
