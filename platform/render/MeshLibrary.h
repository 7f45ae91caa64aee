#pragma once
// Meshes by name, loaded once from the generated mesh folder and shared by every renderer
// that names them. Holds CPU data only; the renderer uploads each mesh once per GPU context.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Bounds.h"
#include "platform/render/MeshData.h"

namespace tv {

struct MeshAsset {
    std::string name;
    MeshData data;
    Bounds bounds;               ///< model space, rest pose
    std::uint32_t triangles = 0;
    std::uint32_t id = 0;        ///< unique per asset, never reused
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
/// Forgets every mesh (renderers holding one keep it until they look it up again).
void Clear();

}  // namespace MeshLibrary
}  // namespace tv
