#pragma once
// The GPU form of a flat-shaded mesh. The mesh files repeat each corner per face (three
// vertices a triangle) so every face has its own normal and colour; drawn like that, a software
// rasteriser shades three vertices for every triangle. Here corners at one position (and joint)
// are shared, and each triangle is rotated so that its last corner - the provoking vertex, whose
// values a `flat` shader output takes - is a vertex no other triangle ends on, carrying that
// face's normal and colour. About one vertex per triangle is left to shade.
#include <cstdint>
#include <vector>

#include "platform/mesh/MeshData.h"

namespace tv {

struct PackedVertex {
    float position[3];
    std::int8_t normal[3];  ///< of the face this vertex provokes, as signed bytes
    std::uint8_t joint;
    std::uint8_t color[4];  ///< of the face this vertex provokes
};
static_assert(sizeof(PackedVertex) == 20);

struct PackedMesh {
    std::vector<PackedVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< same triangles, same winding, provoking corner last
};

PackedMesh PackFlatShaded(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);

}  // namespace tv
