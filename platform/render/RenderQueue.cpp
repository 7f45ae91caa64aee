#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatching.h"

namespace tv {
namespace {

constexpr float kBlobStrength = 0.55f;
constexpr float kBlobLift = 0.03f;  // metres above the feet, clear of the ground's depth

bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

float FogVisibility(const ViewDistances& d, float distance) {
    if (d.fogEnd <= d.fogStart) return 1.0f;
    return std::clamp((d.fogEnd - distance) / (d.fogEnd - d.fogStart), 0.0f, 1.0f);
}

}  // namespace

ViewDistances ViewDistances::For(const Camera& camera, const SkyMaterial& sky, bool fog) {
    ViewDistances d;
    d.drawDistance = camera.farClipPlane;
    if (fog && !camera.orthographic) {
        d.fogStart = sky.fogStart;
        d.fogEnd = sky.fogEnd;
        d.drawDistance = std::min(d.drawDistance, sky.fogEnd);
    }
    return d;
}

void RenderQueue::Clear() {
    batches.clear();
    groups.clear();
    groupIndex_.clear();
    figures.clear();
    blobs.clear();
}

void RenderQueue::Collect(const Camera& camera, const ViewDistances& d) {
    Clear();
    const Frustum frustum = Frustum::FromMatrix(camera.viewProjectionMatrix());
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    const bool ortho = camera.orthographic;
    const int mask = camera.cullingMask;

    // Distance of a box from the camera, along the view for an orthographic camera (whose
    // distance is not what makes things small).
    auto distanceTo = [&](const Bounds& b) {
        glm::vec3 c = b.center();
        float r = glm::length(b.extents());
        float dist = ortho ? std::abs(glm::dot(c - eye, forward)) : glm::length(c - eye);
        return std::pair{std::max(0.0f, dist - r), r};
    };
    auto visible = [&](const Bounds& b) {
        auto [dist, radius] = distanceTo(b);
        if (dist > d.drawDistance) return false;
        if (!ortho && d.detailDistancePerMetre > 0 && dist > radius * d.detailDistancePerMetre) return false;
        return frustum.Intersects(b);
    };

    for (const auto& b : StaticBatching::batches()) {
        if (b->triangles == 0 || !InMask(mask, b->layer)) continue;
        if (visible(b->bounds)) batches.push_back(b.get());
    }

    for (const Handle<MeshRenderer>& h : MeshRenderer::all()) {
        MeshRenderer* r = h.get();
        if (!r || !InMask(mask, r->gameObject().layer)) continue;
        const MeshAsset* mesh = r->asset();
        if (!mesh || mesh->triangles == 0) continue;
        Bounds b = r->bounds();
        if (!visible(b)) continue;
        const glm::mat4& model = r->worldMatrix();
        if (r->castShadow) {
            float radius = r->shadowRadius;
            if (radius <= 0) {
                glm::vec3 e = (mesh->bounds.max - mesh->bounds.min) * 0.5f * glm::vec3(glm::length(glm::vec3(model[0])), 1.0f,
                                                                                          glm::length(glm::vec3(model[2])));
                radius = std::max(0.15f, std::max(e.x, e.z) * (mesh->skinned() ? 1.4f : 1.15f));
            }
            glm::vec3 feet(model[3]);
            float strength = kBlobStrength * FogVisibility(d, ortho ? 0.0f : glm::length(feet - eye));
            if (strength > 0.01f) blobs.push_back({feet + glm::vec3(0, kBlobLift, 0), radius, strength});
        }
        if (r->batched()) continue;
        MeshInstance inst{model, r->color};
        if (mesh->skinned()) {
            const Animator* animator = r->GetComponentInParent<Animator>();
            if (animator && !animator->skinMatrices().empty()) {
                figures.push_back({mesh, inst, &animator->skinMatrices()});
                continue;
            }
        }
        auto [it, added] = groupIndex_.try_emplace(mesh->id, groups.size());
        if (added) groups.push_back({mesh, {}});
        groups[it->second].instances.push_back(inst);
    }
}

std::uint32_t RenderQueue::drawCalls() const {
    return static_cast<std::uint32_t>(batches.size() + groups.size() + figures.size() + (blobs.empty() ? 0 : 1));
}

std::uint64_t RenderQueue::triangles() const {
    std::uint64_t t = 0;
    for (const StaticBatch* b : batches) t += b->triangles;
    for (const InstanceGroup& g : groups) t += static_cast<std::uint64_t>(g.mesh->triangles) * g.instances.size();
    for (const PosedFigure& f : figures) t += f.mesh->triangles;
    return t + 2 * blobs.size();
}

}  // namespace tv
