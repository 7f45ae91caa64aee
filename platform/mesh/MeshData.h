#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

// Meshes of the game's figures and props, as the renderer and the animation code see them.
//
// Space: metres, left-handed, +x right, +y up, +z forward. Figures face +z with the origin
// between their feet; a figure's left side (".L" joints) is at -x.
//
// Winding: a triangle's front face is the side from which its corners a, b, c run
// counter-clockwise. In numbers, its outward normal is normalize(cross(c - a, b - a)).
// Vertices carry that face normal, so meshes are flat-shaded (each triangle owns its corners).
//
// Joints: every vertex follows exactly one joint, rigidly. Joints have no rest rotation; their
// rest positions are in model space and a parent always comes before its children (the root,
// parent -1, is first). A static prop has no joints and its vertices' joint field is 0.
//
// File (.tvm), all little-endian:
//   "TVM1", u32 vertexCount, u32 indexCount, u32 jointCount, f32[3] boundsMin, f32[3] boundsMax
//   jointCount  x { u8 nameLength, name bytes, i32 parent, f32[3] restPosition }
//   vertexCount x { f32[3] position, f32[3] normal, u8[4] rgba, u8 joint, u8[3] zero }
//   indexCount  x u32 (three per triangle)
// Nothing follows the indices.
namespace tv {

struct MeshVertex {
    glm::vec3 position{0.0f};  // model space, rest pose
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::u8vec4 color{255, 255, 255, 255};
    std::uint8_t joint = 0;
};

struct MeshJoint {
    std::string name;
    int parent = -1;  // -1 for the root
    glm::vec3 restPosition{0.0f};  // model space
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, wound as described above
    std::vector<MeshJoint> joints;       // empty for static props; MeshVertex::joint indexes this
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// Both throw std::runtime_error whose message names the path and what is wrong. SaveMesh
// refuses a mesh that LoadMesh would reject, so no broken file is ever written.
void SaveMesh(const std::string& path, const MeshData& mesh);
MeshData LoadMesh(const std::string& path);

}  // namespace tv
