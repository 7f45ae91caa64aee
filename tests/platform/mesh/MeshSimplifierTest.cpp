/*
 * Checks mesh reduction, the measure of how far a reduced copy strays, and the ready-made levels
 * of detail. Hand-built meshes (a bumpy ground patch and a small jointed figure) go through
 * Simplify with a triangle target. The results are then judged by geometry, not by exact vertex
 * lists: face direction, border position, surviving parts and distance from the source. The last
 * test applies similar limits to named meshes from the library, comparing each level with the one
 * before it.
 */
#include "platform/mesh/MeshSimplifier.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/mesh/MeshLibrary.h"
#include "support/TestMeshes.h"

namespace tvtest {
namespace {

using tv::MeshSimplifier::Deviation;
using tv::MeshSimplifier::Options;
using tv::MeshSimplifier::Simplify;

tv::MeshData Bumpy(int size) {
    tv::MeshData m = Grid(size);
    for (auto& v : m.vertices) {
        // The distance to the nearest border of a patch centred on the origin. For size 10, a
        // corner at x = -5 gives 0 and stays at height 0, so the border is straight and flat while
        // the inside waves by up to 0.2.
        float rim = std::min({v.position.x + size * 0.5f, size * 0.5f - v.position.x, v.position.z + size * 0.5f,
                              size * 0.5f - v.position.z});
        v.position.y = rim <= 0 ? 0.0f : 0.2f * std::sin(v.position.x) * std::cos(v.position.z * 0.7f);
    }
    // Corners were moved one by one: give each face its normal again.
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        auto& a = m.vertices[m.indices[i]];
        auto& b = m.vertices[m.indices[i + 1]];
        auto& c = m.vertices[m.indices[i + 2]];
        // The order c before b makes the normal point up for this winding: a = (0,0,0), b =
        // (1,0,0), c = (0,0,1) gives (0,1,0). The tests below use the same order, so the signs
        // agree.
        glm::vec3 n = glm::normalize(glm::cross(c.position - a.position, b.position - a.position));
        a.normal = b.normal = c.normal = n;
    }
    return m;
}

Options Target(std::size_t triangles) {
    Options o;
    o.targetTriangles = triangles;
    return o;
}

TEST(MeshSimplifierTest, ReducesTheTrianglesKeepingFacesTurnedTheWayTheyWere) {
    tv::MeshData m = Bumpy(10);
    tv::MeshData s = Simplify(m, Target(60));
    EXPECT_LE(s.indices.size() / 3, 60u);
    // The lower bound catches a reduction that runs far past its target, which the upper bound
    // alone would let through.
    EXPECT_GE(s.indices.size() / 3, 30u);
    ASSERT_EQ(s.vertices.size(), s.indices.size());
    for (std::size_t i = 0; i < s.indices.size(); i += 3) {
        const auto& a = s.vertices[s.indices[i]];
        const auto& b = s.vertices[s.indices[i + 1]];
        const auto& c = s.vertices[s.indices[i + 2]];
        glm::vec3 n = glm::normalize(glm::cross(c.position - a.position, b.position - a.position));
        EXPECT_GT(n.y, 0.5f) << "no face folded under the ground";
        EXPECT_NEAR(glm::dot(n, a.normal), 1.0f, 1e-3f) << "each corner carries its face's normal";
        EXPECT_EQ(a.color, b.color);
    }
    EXPECT_LT(Deviation(m, s), 0.25f);
}

TEST(MeshSimplifierTest, TheRimStaysWhereItWasSoTilesStillMeet) {
    tv::MeshData m = Bumpy(10);
    tv::MeshData s = Simplify(m, Target(30));
    // Every original rim corner is still a corner of the simplified mesh.
    for (const auto& v : m.vertices) {
        // Bumpy(10) reaches from -5 to 5, so a coordinate of size 5 marks a border point.
        bool onRim = std::abs(std::abs(v.position.x) - 5) < 1e-4f || std::abs(std::abs(v.position.z) - 5) < 1e-4f;
        if (!onRim) continue;
        float best = 1e9f;
        for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            // Distance to the rim edges of the simplified triangles.
            for (int e = 0; e < 3; ++e) {
                glm::vec3 p = s.vertices[s.indices[i + e]].position, q = s.vertices[s.indices[i + (e + 1) % 3]].position;
                glm::vec3 d = q - p;
                // The nearest place on the edge as a fraction, held to its two ends. For an edge
                // from x = -5 to x = 5 and a point at x = -2, it is 3 * 10 / 100 = 0.3. Measuring
                // to edges lets collinear border pieces merge without failing.
                float t = glm::clamp(glm::dot(v.position - p, d) / glm::dot(d, d), 0.0f, 1.0f);
                best = std::min(best, glm::length(v.position - (p + t * d)));
            }
        }
        EXPECT_LT(best, 1e-3f) << "rim point " << v.position.x << ", " << v.position.z;
    }
}

TEST(MeshSimplifierTest, PartsOfAFigureThinOutButDoNotVanish) {
    tv::MeshData m;
    // A body of many facets and an arm that is one thin box on its own joint.
    for (int i = 0; i < 8; ++i) AddBox(m, {-0.2f, i * 0.1f, -0.1f}, {0.2f, i * 0.1f + 0.1f, 0.1f}, {200, 50, 50, 255}, 0);
    AddBox(m, {0.25f, 0.2f, -0.03f}, {0.3f, 0.75f, 0.03f}, {50, 50, 200, 255}, 1);
    AddBox(m, {-0.01f, 0.8f, 0.1f}, {0.01f, 0.82f, 0.12f}, {255, 255, 0, 255}, 0);  // a button
    m.joints = {{"Chest", -1, {0, 0.4f, 0}}, {"Arm", 0, {0.27f, 0.7f, 0}}};
    FitBounds(m);
    // The target for the whole figure is no more than the arm's box alone, so the arm can stay
    // whole only because minPartTriangles holds it at 12.
    Options o = Target(12);
    o.minPartTriangles = 12;
    o.vanishingShare = 0.05f;
    tv::MeshData s = Simplify(m, o);
    int arm = 0, button = 0;
    // Three vertices in a row make one face, so the first of each three is enough to count
    // triangles by joint or colour.
    for (std::size_t i = 0; i < s.vertices.size(); i += 3) {
        arm += s.vertices[i].joint == 1;
        button += s.vertices[i].color == glm::u8vec4(255, 255, 0, 255);
    }
    EXPECT_EQ(arm, 12) << "the arm keeps its box";
    EXPECT_EQ(button, 0) << "the button was small enough to go";
    EXPECT_LT(s.indices.size() / 3, m.indices.size() / 3);
    EXPECT_EQ(s.joints.size(), 2u);
}

TEST(MeshSimplifierTest, DeviationMeasuresHowFarTheCopyStrays) {
    tv::MeshData m = Bumpy(6);
    EXPECT_NEAR(Deviation(m, m), 0.0f, 1e-5f);
    tv::MeshData flat = Grid(6);
    float highest = 0;
    for (const auto& v : m.vertices) highest = std::max(highest, std::abs(v.position.y));
    // Both grids share their x and z, so the copy strays by the height of the tallest bump. An
    // average over the corners would come out lower and fail.
    EXPECT_NEAR(Deviation(m, flat), highest, 1e-4f);
    // A face gone between corners that stayed: its centre is what strays.
    tv::MeshData two, one;
    AddTriangle(two, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, {1, 1, 1, 255}, 0, {0, -1, 0});
    AddTriangle(two, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {1, 1, 1, 255}, 0, {0, -1, 0});
    AddTriangle(two, {2, 0, 0}, {2, 1, 2}, {0, 0, 2}, {1, 1, 1, 255}, 0, {0, -1, 0});
    // Leaves out vertices 3 to 5, the second triangle. Its centre (1.33, 0, 1.33) lies about 0.27
    // from the slanted face that remains, above the 0.2 asked for.
    one.vertices.assign(two.vertices.begin(), two.vertices.begin() + 3);
    one.vertices.insert(one.vertices.end(), two.vertices.begin() + 6, two.vertices.end());
    one.indices = {0, 1, 2, 3, 4, 5};
    EXPECT_GT(Deviation(two, one), 0.2f);
}

TEST(MeshSimplifierTest, LevelsOfDetailOfTheGeneratedMeshesShrinkAndStayClose) {
    for (const char* name : {"player", "war_zombie", "tree_round", "ground_tile", "barrel"}) {
        auto mesh = tv::MeshLibrary::Get(name);
        ASSERT_NE(mesh, nullptr) << name;
        // Holds the address of the last level seen, so references returned by Lod must stay valid
        // across later calls.
        const tv::MeshAsset* previous = mesh.get();
        for (int level = 1; level < tv::MeshLibrary::kLodLevels; ++level) {
            const tv::MeshAsset& lod = tv::MeshLibrary::Lod(*mesh, level);
            // Neighbouring levels may be equal, since a small mesh can run out of faces to drop.
            // The check after the loop still demands that the last level has under half the
            // triangles.
            EXPECT_LE(lod.triangles, previous->triangles) << name << " level " << level;
            EXPECT_GE(lod.lodError, previous->lodError) << name << " level " << level;
            EXPECT_EQ(lod.data.joints.size(), mesh->data.joints.size());
            previous = &lod;
        }
        EXPECT_LT(previous->triangles, mesh->triangles / 2) << name;
        EXPECT_LT(tv::MeshLibrary::Lod(*mesh, 1).lodError, 0.1f * glm::length(mesh->bounds.max - mesh->bounds.min)) << name;
    }
}

}  // namespace
}  // namespace tvtest
