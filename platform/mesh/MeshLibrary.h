#pragma once
// Meshes by name, loaded once from the generated mesh folder and shared by every renderer
// that names them. Holds CPU data only; the renderer uploads each mesh once per GPU context.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/mesh/Aabb.h"
#include "platform/mesh/MeshData.h"

namespace tv {

struct MeshAsset {
    std::string name;
    MeshData data;
    Aabb bounds;               ///< model space, rest pose
    std::uint32_t triangles = 0;
    std::uint32_t id = 0;        ///< unique per asset, never reused
    float lodError = 0;          ///< simplified levels: how far (model metres) they stray from the mesh
    bool skinned() const { return !data.joints.empty(); }
};

namespace MeshLibrary {

/// Where a mesh name's file lives: <generated>/meshes/<name>.tvm.
std::string PathOf(const std::string& name);
/// The mesh with this name, loaded on first use; null when its file is missing or broken
/// (logged once per name).
std::shared_ptr<const MeshAsset> Get(const std::string& name);
/// Makes a mesh built in code available under a name, replacing any loaded one.
std::shared_ptr<const MeshAsset> Add(const std::string& name, MeshData data);
/// Levels of detail drawn further away: level 0 is the mesh itself; 1 has about 45 % of its
/// triangles, 2 about 15 % and 3 about 5 % (a level that would hardly simplify is the finer
/// one). Made on first use and kept with the mesh.
const MeshAsset& Lod(const MeshAsset& mesh, int level);
constexpr int kLodLevels = 4;
/// Forgets every mesh (renderers holding one keep it until they look it up again).
void Clear();

}  // namespace MeshLibrary
}  // namespace tv
