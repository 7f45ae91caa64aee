#pragma once

#include <string>
#include <vector>

#include "platform/mesh/MeshData.h"

namespace tv::meshgen {

struct NamedMesh {
    std::string name;
    MeshData mesh;
};

// Debug pictures before the game's renderer exists: a tiny flat-shaded rasteriser with a depth
// buffer. Back faces that would show are painted magenta, so an inside-out part stands out.
//
// Contact sheet: each mesh from the front and from a three-quarter view above, framed to fit.
void WriteContactSheet(const std::string& pngPath, const std::vector<NamedMesh>& meshes, int columns = 4);
// Line-up: every mesh side by side at one scale, front and side views, with a metre grid.
void WriteLineup(const std::string& pngPath, const std::vector<NamedMesh>& meshes);

}  // namespace tv::meshgen
