/*
 * Checks that packing a mesh for flat shading keeps its triangles while using fewer vertices. The
 * helper compares source and packed mesh triangle by triangle, and the tests feed it two hand-made
 * boxes and several library meshes. What a face looks like is read from its last corner, so that
 * corner may not be shared between faces, while the others may be.
 */
#include "platform/render/MeshPacking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "platform/mesh/MeshLibrary.h"
#include "support/TestMeshes.h"

namespace tvtest {
namespace {

// Triangles must keep their order, since triangle i is compared with triangle i. The corners
// inside one may rotate.
void ExpectSameFaces(const tv::MeshData& m, const tv::PackedMesh& p) {
    ASSERT_EQ(p.indices.size(), m.indices.size());
    std::set<std::uint32_t> provoking;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const tv::MeshVertex* src[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]], &m.vertices[m.indices[i + 2]]};
        const tv::PackedVertex* dst[3] = {&p.vertices[p.indices[i]], &p.vertices[p.indices[i + 1]], &p.vertices[p.indices[i + 2]]};
        // The same corners in the same cyclic order.
        int shift = -1;
        // A shift of 1 means the packed corners 0, 1, 2 are the source corners 1, 2, 0. Swapping
        // two corners flips the winding and fits no shift. The 12 bytes are three floats, so
        // positions must match bit for bit.
        for (int s = 0; s < 3; ++s) {
            if (std::memcmp(dst[0]->position, &src[s]->position[0], 12) == 0 &&
                std::memcmp(dst[1]->position, &src[(s + 1) % 3]->position[0], 12) == 0 &&
                std::memcmp(dst[2]->position, &src[(s + 2) % 3]->position[0], 12) == 0) {
                shift = s;
            }
        }
        ASSERT_GE(shift, 0) << "triangle " << i / 3 << " lost its corners or its winding";
        EXPECT_TRUE(provoking.insert(p.indices[i + 2]).second) << "triangle " << i / 3 << " shares its last corner";
        // One source corner stands for the face, which assumes its three corners agree on normal,
        // colour and joint.
        const tv::MeshVertex& face = *src[0];
        // Normals are stored in steps of 1/127, about 0.008, so the tolerance leaves room for
        // rounding.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(dst[2]->normal[k] / 127.0f, face.normal[k], 0.01f);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(dst[2]->color[k], face.color[k]);
        EXPECT_EQ(dst[2]->joint, face.joint);
    }
}

TEST(MeshPackingTest, EachFaceEndsOnItsOwnVertexCarryingItsNormalAndColour) {
    tv::MeshData box;
    AddBox(box, {0, 0, 0}, {1, 1, 1}, {10, 20, 30, 255});
    AddBox(box, {0, 1, 0}, {1, 2, 1}, {200, 20, 30, 255}, 3);
    tv::PackedMesh p = tv::PackFlatShaded(box.vertices, box.indices);
    ExpectSameFaces(box, p);
    EXPECT_LT(p.vertices.size(), box.vertices.size() / 2);
}

TEST(MeshPackingTest, GeneratedMeshesNeedAboutOneVertexPerTriangle) {
    for (const char* name : {"player", "ground_tile", "tree_round"}) {
        auto mesh = tv::MeshLibrary::Get(name);
        ASSERT_NE(mesh, nullptr);
        tv::PackedMesh p = tv::PackFlatShaded(mesh->data.vertices, mesh->data.indices);
        ExpectSameFaces(mesh->data, p);
        // Without any sharing there would be three vertices per triangle. For 100 triangles that
        // is 300, and the limit here is 150.
        EXPECT_LT(p.vertices.size(), mesh->triangles * 3 / 2) << name;
    }
}

}  // namespace
}  // namespace tvtest
