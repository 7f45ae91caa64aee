#pragma once
// GPU copies of meshes and static batches, made on first draw and kept per GPU context. Every
// mesh shares one vertex layout (20 bytes: position, packed normal, joint, colour); attribute
// locations 4–8 carry per-instance data (model matrix columns, tint) from a stream buffer.
#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

namespace tv {

struct MeshAsset;
struct StaticBatch;

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t revision = 0;  // of the static batch it copies
    std::uint64_t lastUsed = 0;  // frame number
};

class GlMeshCache {
public:
    GlMeshCache();
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMesh& For(const MeshAsset& mesh, std::uint64_t frame);
    /// Uploads a level of the batch when its geometry changed, then releases the CPU copy.
    const GlMesh& For(StaticBatch& batch, int level, std::uint64_t frame);
    /// Deletes copies of meshes no draw has used for a while and of batches that are gone.
    void Collect(std::uint64_t frame);
    /// Points the bound vertex array's instance attributes at `buffer` from `byteOffset`.
    static void BindInstances(GLuint buffer, std::size_t byteOffset);

private:
    void Free(GlMesh& m);
    std::unordered_map<std::uint32_t, GlMesh> meshes_;   // by mesh asset id
    std::unordered_map<std::uint64_t, GlMesh> batches_;  // by batch id and level
    std::uint32_t generation_;
};

}  // namespace tv
