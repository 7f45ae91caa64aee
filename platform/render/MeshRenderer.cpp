/*
 * Keeps a registry of enabled renderers and caches each one's mesh, world matrix and world box.
 * worldMatrix and bounds both go through Refresh, which recomputes only after the transform's
 * version or the mesh has changed.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/mesh/MeshLibrary.h"
#include "platform/scenefile/Fields.h"

namespace tv {
namespace {
std::vector<Handle<MeshRenderer>>& Registry() {
    static std::vector<Handle<MeshRenderer>> list;
    return list;
}
// Limbs of a posed figure reach past its rest-pose box (arms up, a kick).
constexpr float kFigureBoundsMargin = 0.6f;  // metres, model space
}  // namespace

const std::vector<Handle<MeshRenderer>>& MeshRenderer::all() { return Registry(); }

void MeshRenderer::OnEnable() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = Registry();
    // The check makes a call without a matching registration harmless. The last entry then fills
    // the gap, and its stored index must follow or its own removal would miss it.
    if (registryIndex_ < list.size() && list[registryIndex_].get() == this) {
        list[registryIndex_] = list.back();
        if (MeshRenderer* moved = list[registryIndex_].get()) moved->registryIndex_ = registryIndex_;
        list.pop_back();
    }
}

const MeshAsset* MeshRenderer::asset() {
    if (loadedName_ != mesh) {
        // The name is recorded before the lookup, so a mesh that fails is not asked for again
        // until `mesh` changes.
        loadedName_ = mesh;
        asset_ = mesh.empty() ? nullptr : MeshLibrary::Get(mesh);
    }
    return asset_.get();
}

void MeshRenderer::Refresh() {
    const MeshAsset* a = asset();
    std::uint32_t v = transform().version();
    if (v == worldVersion_ && a == boundsAsset_) return;
    // A change of mesh alone keeps the matrix and only refits the box.
    if (v != worldVersion_) world_ = transform().localToWorldMatrix();
    worldVersion_ = v;
    boundsAsset_ = a;
    if (!a) {
        // Without a mesh the box shrinks to a point at the object's position, the matrix's fourth
        // column.
        glm::vec3 p(world_[3]);
        worldBounds_ = {p, p};
        return;
    }
    // A copy, because the asset is shared. The margin is added before the transform, so it scales
    // with the object: at scale 2 it is 1.2 metres.
    Aabb local = a->bounds;
    if (a->skinned()) {
        local.min -= glm::vec3(kFigureBoundsMargin);
        local.max += glm::vec3(kFigureBoundsMargin);
    }
    worldBounds_ = local.Transformed(world_);
}

const glm::mat4& MeshRenderer::worldMatrix() {
    Refresh();
    return world_;
}

Aabb MeshRenderer::bounds() {
    Refresh();
    return worldBounds_;
}

TV_REGISTER_COMPONENT(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("castShadow", &MeshRenderer::castShadow);
    t.Field("shadowRadius", &MeshRenderer::shadowRadius);
    t.Field("isStatic", &MeshRenderer::isStatic);
    t.Computed("batched", [](const MeshRenderer& r) { return r.batched(); });
}

}  // namespace tv
