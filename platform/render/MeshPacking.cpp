/*
 * Shrinks a triangle list by sharing corners, while keeping one vertex per face to carry its flat
 * normal and colour. Each triangle looks up its three corners, claims one that no earlier triangle
 * has claimed, writes the face's values there and is emitted with that corner last. When all three
 * are taken, a corner is duplicated.
 */
#include "platform/render/MeshPacking.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>

namespace tv {
namespace {

// Clamping keeps the result within -127 to 127; 0.5 becomes 63.5 and rounds to 64.
std::int8_t Snorm(float v) { return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)); }

struct Key {
    std::uint32_t x, y, z;
    std::uint8_t joint;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::size_t h = k.x * 73856093u ^ k.y * 19349663u ^ k.z * 83492791u ^ k.joint * 2654435761u;
        return h;
    }
};

PackedVertex Pack(const MeshVertex& v) {
    PackedVertex p;
    std::memcpy(p.position, &v.position[0], sizeof p.position);
    for (int k = 0; k < 3; ++k) p.normal[k] = Snorm(v.normal[k]);
    p.joint = v.joint;
    for (int k = 0; k < 4; ++k) p.color[k] = v.color[k];
    return p;
}

}  // namespace

PackedMesh PackFlatShaded(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    PackedMesh out;
    out.vertices.reserve(indices.size() / 2);
    out.indices.reserve(indices.size());
    std::unordered_map<Key, std::uint32_t, KeyHash> shared;  // position and joint -> packed vertex
    std::vector<bool> provokes;                               // per packed vertex
    // A new vertex starts with the normal and colour of the first corner found there. These are
    // overwritten when a face claims it, and a flat output does not read them otherwise.
    auto find = [&](const MeshVertex& v) {
        Key k{};
        std::memcpy(&k.x, &v.position.x, 4);
        std::memcpy(&k.y, &v.position.y, 4);
        std::memcpy(&k.z, &v.position.z, 4);
        k.joint = v.joint;
        auto [it, added] = shared.try_emplace(k, static_cast<std::uint32_t>(out.vertices.size()));
        if (added) {
            out.vertices.push_back(Pack(v));
            provokes.push_back(false);
        }
        return it->second;
    };
    // One or two indices left over at the end are ignored. Indices are not range-checked, so each
    // must be below the vertex count.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex* corner[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
        std::uint32_t id[3] = {find(*corner[0]), find(*corner[1]), find(*corner[2])};
        // Rotating keeps the winding: (a, b, c), (b, c, a) and (c, a, b) are the same face.
        int last = -1;
        // Trying the last corner first leaves the order unchanged when possible. For faces ABC and
        // ACD, the first claims C and the second D: four vertices for two faces.
        for (int k = 2; k >= 0 && last < 0; --k) {
            if (!provokes[id[k]]) last = k;
        }
        if (last < 0) {
            // Every corner already provokes a face: this one gets its own copy of a corner.
            last = 2;
            // The copy is not entered in `shared`, so later corners at this position still find
            // the first vertex.
            id[2] = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.push_back(Pack(*corner[2]));
            provokes.push_back(false);
        }
        provokes[id[last]] = true;
        PackedVertex& p = out.vertices[id[last]];
        PackedVertex face = Pack(*corner[last]);
        std::memcpy(p.normal, face.normal, sizeof p.normal);
        std::memcpy(p.color, face.color, sizeof p.color);
        // With last = 0 this emits corners 1, 2, 0; with last = 2 it emits 0, 1, 2.
        for (int k = 1; k <= 3; ++k) out.indices.push_back(id[(last + k) % 3]);
    }
    return out;
}

}  // namespace tv
