/*
 * Bakes static renderers into world-space batches, one per ground cell and layer, and keeps them
 * matching their members. Combine picks eligible renderers and Add files each under the cell of
 * its bounds' centre, then rebuilds each touched batch. Update later compares every member with
 * the values noted when it joined, releases those that differ and rebuilds what remains. A
 * renderer's batch id is the link back: 0 means it is in no batch, so it must be reset whenever a
 * member is let go.
 */
#include "platform/render/StaticBatching.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/Component.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

/// Owns the batches; a friend of MeshRenderer, whose batch id it keeps.
class StaticBatchStore {
public:
    using Key = std::tuple<int, int, int>;  // cell x, cell z, layer

    static StaticBatchStore& Get() {
        static StaticBatchStore store;
        return store;
    }

    std::vector<std::unique_ptr<StaticBatch>> batches;

    // Already batched renderers are turned away so that none is baked twice, and refused ones
    // because they have moved while batched before.
    static bool Batchable(MeshRenderer& r) {
        const MeshAsset* a = r.asset();
        return a && !a->skinned() && a->triangles > 0 && r.isActiveAndEnabled() && !r.batched() && !r.refused();
    }

    // Puts renderers into their cells' batches and rebuilds each touched batch once.
    void Add(const std::vector<MeshRenderer*>& renderers) {
        // Gathers the batches that gained members, so 50 props landing in one cell cost one
        // rebuild and not 50.
        std::map<Key, StaticBatch*> touched;
        for (MeshRenderer* r : renderers) {
            glm::vec3 c = r->bounds().center();
            // floor and not a plain cast: x = -0.5 gives cell -1 and x = 20 gives cell 1.
            // Truncation would put everything from -16 to 16 in cell 0, twice the usual width. A
            // mesh that crosses a border goes whole into its centre's cell.
            Key key{static_cast<int>(std::floor(c.x / StaticBatching::kCellSize)),
                    static_cast<int>(std::floor(c.z / StaticBatching::kCellSize)), r->gameObject().layer};
            StaticBatch* b = Find(key);
            if (!b) {
                auto nb = std::make_unique<StaticBatch>();
                nb->id = nextId_++;
                nb->cell = {std::get<0>(key), std::get<1>(key)};
                nb->layer = std::get<2>(key);
                // The raw pointer stays good when the vector grows, since the batch itself lives
                // on the heap.
                b = nb.get();
                batches.push_back(std::move(nb));
            }
            // The transform version, mesh id and colour are noted as they are now; Validate treats
            // any later difference as a change.
            b->members.push_back({r, r->transform().version(), r->asset()->id, r->color});
            r->batch_ = b->id;
            touched[key] = b;
        }
        for (auto& [key, b] : touched) Rebuild(*b);
    }

    // Checks every member; a batch that lost one is rebuilt, an empty one removed.
    void Validate() {
        for (auto& b : batches) {
            bool changed = false;
            auto& members = b->members;
            for (std::size_t i = 0; i < members.size();) {
                StaticBatch::Member& m = members[i];
                MeshRenderer* r = m.renderer.get();
                bool keep = r && r->batch_ == b->id && r->isActiveAndEnabled() && r->isStatic;
                if (keep && r->transform().version() != m.transformVersion) {
                    keep = false;
                    r->refused_ = true;  // it moves: batching it again would rebuild every frame
                }
                if (keep) {
                    const MeshAsset* a = r->asset();
                    // A new mesh or colour only releases the renderer. It is not marked refused,
                    // so a later Combine can batch it again with its new look.
                    keep = a && a->id == m.meshId && r->color == m.color;
                }
                if (keep) {
                    ++i;
                    continue;
                }
                if (r && r->batch_ == b->id) r->batch_ = 0;
                // Fills the gap with the last member and does not advance i, so the moved one is
                // checked too: dropping A from A, B, C leaves C, B with C next. Member order is
                // not kept.
                members[i] = members.back();
                members.pop_back();
                changed = true;
            }
            if (changed) Rebuild(*b);
        }
        batches.erase(std::remove_if(batches.begin(), batches.end(), [](const auto& b) { return b->members.empty(); }),
                      batches.end());
    }

    // Resets only ids that still point to the batch being dropped. Renderers refused for moving
    // stay refused.
    void Clear() {
        for (auto& b : batches) {
            for (auto& m : b->members) {
                if (MeshRenderer* r = m.renderer.get(); r && r->batch_ == b->id) r->batch_ = 0;
            }
        }
        batches.clear();
    }

private:
    StaticBatch* Find(const Key& key) {
        for (auto& b : batches) {
            if (b->cell.x == std::get<0>(key) && b->cell.y == std::get<1>(key) && b->layer == std::get<2>(key)) return b.get();
        }
        return nullptr;
    }

public:
    // Bakes every level again from the members' current meshes and transforms, using the tint
    // noted in the member. The revision goes up each time, so an uploaded copy can be recognised
    // as out of date.
    static void Rebuild(StaticBatch& b) {
        static_assert(std::tuple_size_v<decltype(StaticBatch::levels)> == MeshLibrary::kLodLevels);
        for (auto& level : b.levels) level = {};
        ++b.revision;
        bool first = true;
        for (const StaticBatch::Member& m : b.members) {
            MeshRenderer* r = m.renderer.get();
            const MeshAsset* a = r ? r->asset() : nullptr;
            if (!a) continue;  // gone since the last check; the next one drops it
            const glm::mat4& world = r->worldMatrix();
            // Keeps normals perpendicular under uneven scale. Stretching x by 2 turns the normal
            // (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched surface direction
            // (2, -1, 0).
            glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
            // The largest axis scale converts a level's error to world units: scales of 1, 3 and 2
            // turn an error of 0.02 into 0.06.
            float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
            glm::vec4 tint = glm::clamp(m.color, 0.0f, 1.0f);
            for (int l = 0; l < MeshLibrary::kLodLevels; ++l) {
                const MeshAsset& lod = MeshLibrary::Lod(*a, l);
                StaticBatch::Level& level = b.levels[static_cast<std::size_t>(l)];
                // Indices count from the start of their own mesh, so they are shifted past the
                // vertices already merged: after a 24-vertex mesh, index 0 becomes 24.
                auto base = static_cast<std::uint32_t>(level.vertices.size());
                for (const MeshVertex& v : lod.data.vertices) {
                    MeshVertex w;
                    w.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
                    glm::vec3 n = normalMatrix * v.normal;
                    float len = glm::length(n);
                    // A zero-length normal becomes straight up, which avoids dividing by zero.
                    w.normal = len > 0 ? n / len : glm::vec3(0, 1, 0);
                    // The tint was clamped to 0..1, so the product still fits a byte: 200 at tint
                    // 0.5 becomes 100.
                    w.color = glm::u8vec4(glm::round(glm::vec4(v.color) * tint));
                    w.joint = 0;
                    level.vertices.push_back(w);
                }
                for (std::uint32_t i : lod.data.indices) level.indices.push_back(base + i);
                level.triangles += lod.triangles;
                level.error = std::max(level.error, lod.lodError * scale);
            }
            Aabb rb = r->bounds();
            // The first live member sets the box outright, so bounds from before the rebuild do
            // not linger in it.
            if (first) {
                b.bounds = rb;
                first = false;
            } else {
                b.bounds.Encapsulate(rb);
            }
        }
    }

private:
    std::uint32_t nextId_ = 1;
};

void StaticBatching::Combine(Object& root) {
    std::vector<MeshRenderer*> add;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (r->isStatic && StaticBatchStore::Batchable(*r)) add.push_back(r);
    }
    StaticBatchStore::Get().Add(add);
}

void StaticBatching::Update() { StaticBatchStore::Get().Validate(); }

const std::vector<std::unique_ptr<StaticBatch>>& StaticBatching::batches() { return StaticBatchStore::Get().batches; }

void StaticBatching::Clear() { StaticBatchStore::Get().Clear(); }

void StaticBatching::Rebake(StaticBatch& batch) { StaticBatchStore::Rebuild(batch); }

}  // namespace tv
