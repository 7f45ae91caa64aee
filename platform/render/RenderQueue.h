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

/// How far things are drawn and in how much detail.
struct ViewDistances {
    float drawDistance = 1000;  ///< metres: nothing beyond (where the fog hides all, or the far plane)
    float fogStart = 0, fogEnd = 0;  ///< metres; fogEnd <= fogStart: no fog
    /// Pixels on screen of one metre of radius at one metre (perspective) or at any distance
    /// (orthographic); 0 draws everything at full detail.
    float pixelsPerMetre = 0;
    bool orthographic = false;
    float lodBias = 1;  ///< over 1 keeps detail further away

    /// A simpler level of detail is drawn once it strays from the mesh by at most this many
    /// pixels; a mesh whose radius is under kCullPixels is not drawn (lodBias scales the pixels).
    static constexpr float kErrorPixels = 5.0f;
    static constexpr float kCullPixels = 1.5f;

    /// The distances a camera uses with the scene's sky material.
    static ViewDistances For(const Camera& camera, const SkyMaterial& sky, bool fog);
    /// Pixels per metre at `distance` metres (0: no detail selection).
    float PixelsPerMetreAt(float distance) const;
    /// The level of detail of `mesh` to draw `scale` times its size at `distance` metres, or
    /// null: too small to draw.
    const MeshAsset* Level(const MeshAsset& mesh, float scale, float distance) const;
};

/// A static batch at the level of detail its distance allows.
struct BatchDraw {
    const StaticBatch* batch = nullptr;
    int level = 0;
};

class RenderQueue {
public:
    std::vector<BatchDraw> batches;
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
    void SortFrontToBack(const glm::vec3& eye);
    std::unordered_map<std::uint32_t, std::size_t> groupIndex_;  // mesh id -> groups index
};

}  // namespace tv
