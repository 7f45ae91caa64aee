/*
 * Decides what one camera draws, without touching the GPU. ViewDistances::For turns the camera,
 * the sky's fog and the detail bias into limits; Collect then tests the static batches and the
 * mesh renderers against layers, distance, view frustum and size on screen, and sorts the
 * survivors. Survivors land in four public lists, which drawCalls and triangles merely add up, so
 * both describe the latest Collect. The lists hold plain pointers to batches, meshes and skin
 * matrices owned elsewhere, so a queue must be used while those still stand.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/mesh/Aabb.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatching.h"

namespace tv {
namespace {

constexpr float kBlobStrength = 0.55f;
constexpr float kInvisibleFog = 0.05f;  // visibility left where drawing stops
constexpr float kBlobLift = 0.03f;  // metres above the feet, clear of the ground's depth

// The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
// more is undefined. Mask 5 (binary 101) lets layers 0 and 2 through.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u); }

// Runs from 1 (clear) to 0 (all fog), by the same formula as the mesh shader. With fog from 45 to
// 130 m, a thing at 87.5 m gets 42.5 / 85 = 0.5. The early return also keeps an empty range from
// dividing by zero.
float FogVisibility(const ViewDistances& d, float distance) {
    if (d.fogEnd <= d.fogStart) return 1.0f;
    return std::clamp((d.fogEnd - distance) / (d.fogEnd - d.fogStart), 0.0f, 1.0f);
}

}  // namespace

ViewDistances ViewDistances::For(const Camera& camera, const SkyMaterial& sky, bool fog) {
    ViewDistances d;
    d.drawDistance = camera.farClipPlane;
    d.orthographic = camera.orthographic;
    // A bias of zero would shrink every size to 0 pixels, and Level would then cull every mesh.
    d.lodBias = std::max(0.01f, RenderSettings::lodBias);
    float halfHeight = camera.pixelHeight() * 0.5f;
    // A view 1080 pixels high at 60 degrees gives 540 / tan(30°), about 935 pixels; an
    // orthographic size of 10 gives 54 at any distance. The clamps keep both divisors above zero.
    d.pixelsPerMetre = camera.orthographic ? halfHeight / std::max(camera.orthographicSize, 1e-4f)
                                           : halfHeight / std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // An orthographic camera keeps fogStart and fogEnd at 0, which FogVisibility takes as no fog.
    // Otherwise fog from 45 to 130 m ends drawing at 130 - 0.05 * 85 = 125.75 m, unless the far
    // plane is nearer.
    if (fog && !camera.orthographic) {
        d.fogStart = sky.fogStart;
        d.fogEnd = sky.fogEnd;
        // Past 95 % fog a thing is the fog's colour to the eye: drawing stops there.
        d.drawDistance = std::min(d.drawDistance, sky.fogEnd - kInvisibleFog * (sky.fogEnd - sky.fogStart));
    }
    return d;
}

float ViewDistances::PixelsPerMetreAt(float distance) const {
    return orthographic ? pixelsPerMetre : pixelsPerMetre / std::max(distance, 1e-3f);
}

const MeshAsset* ViewDistances::Level(const MeshAsset& mesh, float scale, float distance) const {
    if (pixelsPerMetre <= 0) return &mesh;
    // Pixels per unit of the mesh, so that its bounds and lodError can be compared with pixel
    // limits directly.
    float px = PixelsPerMetreAt(distance) * scale * lodBias;
    if (glm::length(mesh.bounds.extents()) * px < kCullPixels) return nullptr;
    // Tries the coarsest level first and takes the first one that strays little enough. At 18.7
    // pixels per unit an error of 0.2 is 3.7 pixels and passes, while 0.3 is 5.6 and is refused.
    for (int level = MeshLibrary::kLodLevels - 1; level > 0; --level) {
        const MeshAsset& lod = MeshLibrary::Lod(mesh, level);
        if (lod.lodError * px <= kErrorPixels) return &lod;
    }
    return &mesh;
}

void RenderQueue::Clear() {
    batches.clear();
    groups.clear();
    // Has to be emptied together with groups: an index left over would point past the end of the
    // new list.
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
    auto distanceTo = [&](const Aabb& b) {
        // Uses the sphere around the box, so the result is at most the real distance to the box; a
        // camera inside the sphere gets 0.
        glm::vec3 c = b.center();
        float r = glm::length(b.extents());
        float dist = ortho ? std::abs(glm::dot(c - eye, forward)) : glm::length(c - eye);
        return std::max(0.0f, dist - r);
    };
    for (const auto& b : StaticBatching::batches()) {
        if (b->triangles() == 0 || !InMask(mask, b->layer)) continue;
        float dist = distanceTo(b->bounds);
        if (dist > d.drawDistance || !frustum.Intersects(b->bounds)) continue;
        // Measured from the batch's nearest point, so no member is drawn coarser than it would be alone.
        int level = 0;
        if (d.pixelsPerMetre > 0) {
            float px = d.PixelsPerMetreAt(dist) * d.lodBias;
            for (int l = static_cast<int>(b->levels.size()) - 1; l > 0; --l) {
                if (b->levels[static_cast<std::size_t>(l)].error * px <= ViewDistances::kErrorPixels) {
                    level = l;
                    break;
                }
            }
        }
        // A level that simplified nothing is the one before it: one GPU copy serves both.
        while (level > 0 && b->levels[static_cast<std::size_t>(level)].triangles == b->levels[static_cast<std::size_t>(level - 1)].triangles) --level;
        batches.push_back({b.get(), level});
    }

    for (const Handle<MeshRenderer>& h : MeshRenderer::all()) {
        MeshRenderer* r = h.get();
        if (!r || !InMask(mask, r->gameObject().layer)) continue;
        const MeshAsset* mesh = r->asset();
        if (!mesh || mesh->triangles == 0) continue;
        Aabb b = r->bounds();
        float dist = distanceTo(b);
        if (dist > d.drawDistance) continue;
        const glm::mat4& model = r->worldMatrix();
        // The longest column of the matrix is the largest axis scale, so a stretched mesh is
        // judged by its most stretched direction: lengths 1, 3 and 2 give 3.
        float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const MeshAsset* detail = d.Level(*mesh, scale, dist);
        if (!detail || !frustum.Intersects(b)) continue;
        if (r->castShadow) {
            float radius = r->shadowRadius;
            // Without a radius of its own, the shadow follows the wider of the scaled x and z half
            // extents: 0.5 at scale 2 on an unskinned mesh gives 1.0 * 1.15 = 1.15 m.
            if (radius <= 0) {
                glm::vec3 e = (mesh->bounds.max - mesh->bounds.min) * 0.5f * glm::vec3(glm::length(glm::vec3(model[0])), 1.0f,
                                                                                          glm::length(glm::vec3(model[2])));
                radius = std::max(0.15f, std::max(e.x, e.z) * (mesh->skinned() ? 1.4f : 1.15f));
            }
            glm::vec3 feet(model[3]);
            float strength = kBlobStrength * FogVisibility(d, ortho ? 0.0f : glm::length(feet - eye));
            if (strength > 0.01f) blobs.push_back({feet + glm::vec3(0, kBlobLift, 0), radius, strength});
        }
        // Tested only after the shadow, so a batched renderer still gets its blob.
        if (r->batched()) continue;
        MeshInstance inst{model, r->color};
        // The switch to the chosen level waits until here because the shadow radius above is taken
        // from the full mesh's bounds.
        mesh = detail;
        if (mesh->skinned()) {
            const Animator* animator = r->GetComponentInParent<Animator>();
            // A skinned mesh without matrices falls through and is drawn as an ordinary instance.
            if (animator && !animator->skinMatrices().empty()) {
                figures.push_back({mesh, inst, &animator->skinMatrices()});
                continue;
            }
        }
        // The value offered is the index the new group is about to take. If the id is already
        // known, nothing is inserted and the existing index comes back.
        auto [it, added] = groupIndex_.try_emplace(mesh->id, groups.size());
        if (added) groups.push_back({mesh, {}});
        groups[it->second].instances.push_back(inst);
    }
    SortFrontToBack(eye);
}

// Moves groups about, after which groupIndex_ no longer matches their positions. Collect therefore
// calls this last and starts by clearing both.
void RenderQueue::SortFrontToBack(const glm::vec3& eye) {
    auto nearer = [&](const MeshInstance& a, const MeshInstance& b) {
        glm::vec3 da = glm::vec3(a.model[3]) - eye, db = glm::vec3(b.model[3]) - eye;
        return glm::dot(da, da) < glm::dot(db, db);
    };
    for (InstanceGroup& g : groups) std::sort(g.instances.begin(), g.instances.end(), nearer);
    std::sort(figures.begin(), figures.end(), [&](const PosedFigure& a, const PosedFigure& b) { return nearer(a.instance, b.instance); });
    // Small things before big ones: the biggest meshes (the ground) are the most often hidden
    // behind others, and the depth test then skips their hidden pixels.
    std::sort(groups.begin(), groups.end(), [](const InstanceGroup& a, const InstanceGroup& b) {
        return glm::length(a.mesh->bounds.extents()) < glm::length(b.mesh->bounds.extents());
    });
}

std::uint32_t RenderQueue::drawCalls() const {
    return static_cast<std::uint32_t>(batches.size() + groups.size() + figures.size() + (blobs.empty() ? 0 : 1));
}

std::uint64_t RenderQueue::triangles() const {
    std::uint64_t t = 0;
    for (const BatchDraw& b : batches) t += b.batch->levels[static_cast<std::size_t>(b.level)].triangles;
    // Widened before multiplying, so the product of triangles and instances is worked out in 64
    // bits.
    for (const InstanceGroup& g : groups) t += static_cast<std::uint64_t>(g.mesh->triangles) * g.instances.size();
    for (const PosedFigure& f : figures) t += f.mesh->triangles;
    // Each blob counts as a quad of two triangles.
    return t + 2 * blobs.size();
}

}  // namespace tv
