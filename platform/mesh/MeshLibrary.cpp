#include "platform/mesh/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/mesh/MeshSimplifier.h"

namespace tv::MeshLibrary {
namespace {

struct Entry {
    std::shared_ptr<const MeshAsset> asset;  // null: the file failed, and that was logged
};

std::unordered_map<std::string, Entry>& Cache() {
    static std::unordered_map<std::string, Entry> cache;
    return cache;
}

std::uint32_t gNextId = 1;

// By the id of the full mesh: its simpler levels (one that would not simplify much points at
// the finer one) and the meshes made for them.
struct LodSet {
    std::array<const MeshAsset*, kLodLevels - 1> level{};
    std::vector<std::shared_ptr<MeshAsset>> owned;
};
std::unordered_map<std::uint32_t, LodSet>& Lods() {
    static std::unordered_map<std::uint32_t, LodSet> lods;
    return lods;
}

// Level 1 may drop only details; level 2 also hands and buckles, keeping pieces as crude prisms;
// level 3, for specks in the fog, keeps the big shapes only.
constexpr float kLodShare[] = {0.45f, 0.15f, 0.05f};
constexpr float kLodVanishingShare[] = {0.03f, 0.08f, 0.2f};
constexpr std::size_t kLodPartTriangles[] = {12, 8, 4};
constexpr std::size_t kLodMinimumTriangles = 12;

// Merging flat faces strays nowhere but moves the borders between their colours (a ground
// tile's checker of grass shades) by about a face's size: counted as a tenth of that. A mesh of
// one colour has no borders to move.
float ColourShift(const MeshData& original, const MeshData& m) {
    bool oneColour = true;
    for (const MeshVertex& v : original.vertices) oneColour &= v.color == original.vertices[0].color;
    if (oneColour) return 0.0f;
    double area = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                  c = m.vertices[m.indices[i + 2]].position;
        area += 0.5 * glm::length(glm::cross(b - a, c - a));
    }
    std::size_t triangles = m.indices.size() / 3;
    return triangles ? 0.1f * static_cast<float>(std::sqrt(area / static_cast<double>(triangles))) : 0.0f;
}

std::shared_ptr<MeshAsset> Make(const std::string& name, MeshData data) {
    auto a = std::make_shared<MeshAsset>();
    a->name = name;
    a->triangles = static_cast<std::uint32_t>(data.indices.size() / 3);
    // The file's bounds are trusted only as far as the vertices agree.
    if (!data.vertices.empty()) {
        a->bounds = {data.vertices[0].position, data.vertices[0].position};
        for (const MeshVertex& v : data.vertices) a->bounds.Encapsulate({v.position, v.position});
    }
    a->data = std::move(data);
    a->id = gNextId++;
    return a;
}

}  // namespace

std::string PathOf(const std::string& name) { return Resources::GeneratedDir() + "/meshes/" + name + ".tvm"; }

std::shared_ptr<const MeshAsset> Get(const std::string& name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.asset;
    Entry e;
    try {
        e.asset = Make(name, LoadMesh(PathOf(name)));
    } catch (const std::exception& ex) {
        Log::Error("mesh \"" + name + "\" cannot be drawn: " + ex.what());
    }
    cache.emplace(name, e);
    return e.asset;
}

std::shared_ptr<const MeshAsset> Add(const std::string& name, MeshData data) {
    auto asset = Make(name, std::move(data));
    Cache()[name] = Entry{asset};
    return asset;
}

const MeshAsset& Lod(const MeshAsset& mesh, int level) {
    level = std::min(level, kLodLevels - 1);
    if (level <= 0) return mesh;
    LodSet& set = Lods()[mesh.id];
    const MeshAsset*& slot = set.level[static_cast<std::size_t>(level - 1)];
    if (!slot) {
        const MeshAsset& finer = Lod(mesh, level - 1);
        slot = &finer;
        auto i = static_cast<std::size_t>(level - 1);
        MeshSimplifier::Options options;
        options.targetTriangles = std::max(kLodMinimumTriangles,
                                           static_cast<std::size_t>(static_cast<float>(mesh.triangles) * kLodShare[i]));
        options.vanishingShare = kLodVanishingShare[i];
        options.minPartTriangles = kLodPartTriangles[i];
        if (finer.triangles > options.targetTriangles) {
            MeshData simple = MeshSimplifier::Simplify(mesh.data, options);
            // A mesh that hardly simplifies is drawn as the finer level.
            if (simple.indices.size() / 3 * 10 < static_cast<std::size_t>(finer.triangles) * 9) {
                float error = std::max(MeshSimplifier::Deviation(mesh.data, simple), ColourShift(mesh.data, simple));
                set.owned.push_back(Make(mesh.name + "#lod" + std::to_string(level), std::move(simple)));
                set.owned.back()->lodError = std::max(error, finer.lodError);
                slot = set.owned.back().get();
            }
        }
    }
    return *slot;
}

void Clear() {
    Cache().clear();
    Lods().clear();
}

}  // namespace tv::MeshLibrary
