/*
 * Loads meshes by name and keeps one shared asset for each, including a null entry for a file that
 * failed. Get and Add both build assets through Make, which counts triangles, fits the bounds and
 * gives out the next id.
 */
#include "platform/render/MeshLibrary.h"

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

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

std::shared_ptr<const MeshAsset> Make(const std::string& name, MeshData data) {
    auto a = std::make_shared<MeshAsset>();
    a->name = name;
    a->triangles = static_cast<std::uint32_t>(data.indices.size() / 3);
    // The file's bounds are trusted only as far as the vertices agree.
    if (!data.vertices.empty()) {
        // Starts from a real vertex, so the box does not take in the origin by accident. A mesh
        // without vertices keeps the default bounds.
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
    // A failure is stored as well, so the file is neither read nor logged again until Clear or Add
    // changes the entry.
    cache.emplace(name, e);
    return e.asset;
}

std::shared_ptr<const MeshAsset> Add(const std::string& name, MeshData data) {
    // The new asset gets a new id, so a cache keyed by id does not mistake it for the mesh it
    // replaces.
    auto asset = Make(name, std::move(data));
    Cache()[name] = Entry{asset};
    return asset;
}

// The id counter runs on, which keeps ids distinct from those of assets still held elsewhere.
void Clear() { Cache().clear(); }

}  // namespace tv::MeshLibrary
