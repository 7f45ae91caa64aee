/*
 * Builds GL buffers for meshes and batch levels on demand and hands them out by reference. A
 * lookup in For finds an entry by mesh id, or by batch id and level, and runs Upload when the
 * entry has no vertex array or holds an old batch revision. For also stamps the frame number,
 * which Collect later compares to drop idle meshes. Instance data is separate: BindInstances must
 * run with the mesh's vertex array bound, before an instanced draw. The references stay good until
 * Collect erases the entry, as the maps do not move their elements when they grow.
 */
#include "platform/render/GlMeshCache.h"

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "platform/mesh/MeshLibrary.h"
#include "platform/render/GpuContext.h"
#include "platform/render/MeshPacking.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/StaticBatching.h"

namespace tv {
namespace {

constexpr std::uint64_t kUnusedFrames = 600;

// Reuses the GL names when the entry already has them, so a batch with a new revision replaces its
// buffer contents in place.
void Upload(GlMesh& m, const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    PackedMesh packedMesh = PackFlatShaded(vertices, indices);
    const std::vector<PackedVertex>& packed = packedMesh.vertices;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it has to be made while that is
    // bound; draws then need only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(packedMesh.indices.size() * sizeof(std::uint32_t)),
                 packedMesh.indices.data(), GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    // The joint is not normalised, so the shader reads joint 7 as 7.0; the normal and colour bytes
    // are scaled, 127 and 255 both giving 1.0.
    glVertexAttribPointer(2, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, joint)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    // Locations 4 to 8 step once per instance instead of once per vertex. The divisor stays in the
    // vertex array, so BindInstances only has to set the pointers.
    for (GLuint a = 4; a <= 8; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(packedMesh.indices.size());
}

}  // namespace

GlMeshCache::GlMeshCache() : generation_(GpuContext::generation()) {}

GlMeshCache::~GlMeshCache() {
    for (auto& [id, m] : meshes_) Free(m);
    for (auto& [id, m] : batches_) Free(m);
}

// Names from an earlier context are left alone, because the same numbers may belong to other
// objects in the current one. Resetting the entry makes a later For upload it again.
void GlMeshCache::Free(GlMesh& m) {
    if (generation_ != GpuContext::generation() || !m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
}

const GlMesh& GlMeshCache::For(const MeshAsset& mesh, std::uint64_t frame) {
    GlMesh& m = meshes_[mesh.id];
    if (!m.vao) Upload(m, mesh.data.vertices, mesh.data.indices);
    m.lastUsed = frame;
    return m;
}

const GlMesh& GlMeshCache::For(StaticBatch& batch, int level, std::uint64_t frame) {
    // The level takes the low 8 bits, so it must stay below 256: batch 5, level 2 gives 5 * 256 +
    // 2 = 1282, and Collect gets 5 back by shifting right.
    GlMesh& m = batches_[(static_cast<std::uint64_t>(batch.id) << 8) | static_cast<std::uint64_t>(level)];
    StaticBatch::Level& l = batch.levels[static_cast<std::size_t>(level)];
    if (!m.vao || m.revision != batch.revision) {
        // An earlier upload emptied this level, while its triangle count still says there is
        // something to draw.
        if (l.vertices.empty() && l.triangles > 0) StaticBatching::Rebake(batch);
        Upload(m, l.vertices, l.indices);
        m.revision = batch.revision;
        // The GPU holds the geometry now; a new context bakes it again from the members.
        l.vertices = {};
        l.indices = {};
    }
    m.lastUsed = frame;
    return m;
}

void GlMeshCache::Collect(std::uint64_t frame) {
    // Meshes out of sight for a while go (they upload again quickly); a batch's copies go with
    // the batch, since its CPU geometry was released and baking it again costs more.
    std::unordered_set<std::uint32_t> live;
    for (const auto& b : StaticBatching::batches()) live.insert(b->id);
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A mesh last drawn in frame 100 stays through frame 700 and goes in 701. Adding on the
        // left avoids an unsigned wrap if lastUsed is ahead of frame.
        if (it->second.lastUsed + kUnusedFrames < frame) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (!live.count(static_cast<std::uint32_t>(it->first >> 8))) {
            Free(it->second);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::BindInstances(GLuint buffer, std::size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        // A matrix attribute fills four locations, one per column, 16 bytes apart: column 2 starts
        // 32 bytes into the model matrix. Each pointer call also records the buffer bound at that
        // moment, so the bind above must come first.
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byteOffset + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(byteOffset + offsetof(MeshInstance, tint)));
}

}  // namespace tv
