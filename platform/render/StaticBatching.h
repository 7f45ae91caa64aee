#pragma once
// Static batching, as conventional engines "combine meshes": Combine bakes the meshes flagged
// isStatic under a root into world space and merges them, per square cell of the ground and
// per layer, into a few big vertex buffers, so the renderer culls and draws a cell at a time
// instead of each prop. Each batch also keeps its members' simplified levels of detail.
//
// Repeated props are drawn instanced and culled and simplified one by one anyway, which on a
// software rasteriser costs less than whole cells (bench_render_frame: the play scene's 1,600
// static props instanced draw 35,000 triangles in 102 calls; combined in 16 m cells, 70,000 in
// 142, since a cell is as detailed as its nearest corner needs). Combine the meshes that
// instancing cannot group (one-off level geometry), not every tree.
//
// A batch stays true to its members: when one is destroyed, disabled, retinted, given another
// mesh or unflagged, its cell is rebuilt without it; one that moves leaves the batch for good and
// is drawn on its own from then on.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Handle.h"
#include "platform/mesh/Aabb.h"
#include "platform/mesh/MeshData.h"

namespace tv {

class Object;
class MeshRenderer;

struct StaticBatch {
    struct Member {
        Handle<MeshRenderer> renderer;
        std::uint32_t transformVersion = 0;
        std::uint32_t meshId = 0;
        glm::vec4 color{1.0f};
    };

    /// The members' meshes at one level of detail, merged.
    struct Level {
        /// World-space vertices (tint baked in) and triangles; emptied once uploaded to the GPU.
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::uint32_t triangles = 0;
        float error = 0;  ///< metres: the most any member's level strays from its mesh
    };

    std::uint32_t id = 0;          ///< never 0, never reused
    glm::ivec2 cell{0};            ///< x, z index of the ground cell
    int layer = 0;
    Aabb bounds;                 ///< world space, around every member
    std::uint32_t revision = 0;    ///< grows whenever the geometry is rebuilt
    std::array<Level, 4> levels;   ///< 0: the full meshes, then their simpler levels
    std::vector<Member> members;

    std::uint32_t triangles() const { return levels[0].triangles; }
};

class StaticBatching {
public:
    static constexpr float kCellSize = 16;  ///< metres, side of a ground cell

    /// Merges the enabled renderers flagged isStatic under `root` (itself included), except
    /// articulated figures, into the batches of their cells.
    static void Combine(Object& root);
    /// Drops members that changed and rebuilds what changed. The renderer calls it before each
    /// drawn frame.
    static void Update();
    static const std::vector<std::unique_ptr<StaticBatch>>& batches();
    /// Forgets every batch; their renderers draw on their own again.
    static void Clear();
    /// Bakes a batch's vertices again after they were released (a new GPU context).
    static void Rebake(StaticBatch& batch);
};

}  // namespace tv
