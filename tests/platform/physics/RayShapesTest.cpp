/*
 * Checks the ray routines for sphere, box and capsule directly on Bullet vectors, with no engine,
 * then checks rays through the full physics world against turned and scaled colliders. Each table
 * row gives a segment and the fraction and normal worked out by hand. Cast picks the routine for
 * the row's shape, and one parameterised test compares the results.
 */
#include "platform/physics/RayShapes.h"

#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "platform/core/MathUtil.h"

namespace tvtest {
namespace {

enum class Shape { Sphere, Box, Capsule };

// For a row that misses, t and normal are placeholders and must not be read; the test returns
// before it reaches them.
struct RayCase {
    const char* name;
    Shape shape;
    btVector3 from, to;
    bool hits;
    btScalar t;        // expected fraction
    btVector3 normal;  // expected normal
    friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

// Sphere of radius 1; box of half extents (1, 2, 3); capsule of radius 0.5 with its end spheres
// at y ±1.
bool Cast(const RayCase& c, btScalar& t, btVector3& n) {
    // Not normalised: d spans the whole segment, so t runs from 0 at from to 1 at to.
    const btVector3 d = c.to - c.from;
    switch (c.shape) {
        case Shape::Sphere:
            return tv::bullet::RaySphere(c.from, d, 1, t, n);
        case Shape::Box:
            return tv::bullet::RayBox(c.from, d, btVector3(1, 2, 3), t, n);
        case Shape::Capsule:
            return tv::bullet::RayCapsule(c.from, d, 0.5f, 1, 1, t, n);
    }
    return false;
}

class RayShapes : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayShapes, MeetTheSurfaceWhereGeometrySays) {
    const RayCase& c = GetParam();
    // Starting values that no hitting row expects, so a routine that reports a hit without filling
    // in both results fails.
    btScalar t = -1;
    btVector3 n(0, 0, 0);
    ASSERT_EQ(Cast(c, t, n), c.hits);
    if (!c.hits) return;
    EXPECT_NEAR(t, c.t, 1e-5f);
    EXPECT_NEAR((n - c.normal).length(), 0.0f, 1e-5f);
}

// SphereHeadOn covers 4 of 10 units to x -1, so t is 0.4. BoxSlantedIntoSide reaches x -1 after 2
// of 4, with z at -1, within ±3. CapsuleCapEdge passes 0.3 above the cap's centre: x is -√(0.25 -
// 0.09) = -0.4, t is 4.6 / 10 = 0.46, and (-0.4, 0.3) / 0.5 gives the normal.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayShapes,
    ::testing::Values(
        RayCase{"SphereHeadOn", Shape::Sphere, {-5, 0, 0}, {5, 0, 0}, true, 0.4f, {-1, 0, 0}},
        RayCase{"SphereTooShort", Shape::Sphere, {-5, 0, 0}, {-2, 0, 0}, false, 0, {}},
        RayCase{"SphereMissesBeside", Shape::Sphere, {-5, 1.01f, 0}, {5, 1.01f, 0}, false, 0, {}},
        RayCase{"SphereFromInside", Shape::Sphere, {0, 0, 0}, {5, 0, 0}, false, 0, {}},
        RayCase{"SphereBehind", Shape::Sphere, {5, 0, 0}, {10, 0, 0}, false, 0, {}},
        RayCase{"BoxTopFace", Shape::Box, {0.5f, 10, 0}, {0.5f, -10, 0}, true, 0.4f, {0, 1, 0}},
        RayCase{"BoxSlantedIntoSide", Shape::Box, {-3, 0, -3}, {1, 0, 1}, true, 0.5f, {-1, 0, 0}},
        RayCase{"BoxParallelOutside", Shape::Box, {-5, 2.5f, 0}, {5, 2.5f, 0}, false, 0, {}},
        RayCase{"BoxFromInside", Shape::Box, {0, 0, 0}, {0, 0, 10}, false, 0, {}},
        RayCase{"BoxPointingAway", Shape::Box, {0, 0, 5}, {0, 0, 10}, false, 0, {}},
        RayCase{"CapsuleSide", Shape::Capsule, {-5, 0.5f, 0}, {5, 0.5f, 0}, true, 0.45f, {-1, 0, 0}},
        RayCase{"CapsuleTopCap", Shape::Capsule, {0, 5, 0}, {0, -5, 0}, true, 0.35f, {0, 1, 0}},
        RayCase{"CapsuleCapEdge", Shape::Capsule, {-5, 1.3f, 0}, {5, 1.3f, 0}, true, 0.46f, {-0.8f, 0.6f, 0}},
        RayCase{"CapsuleAboveCap", Shape::Capsule, {-5, 1.6f, 0}, {5, 1.6f, 0}, false, 0, {}},
        RayCase{"CapsuleFromInsideCap", Shape::Capsule, {0, 1.2f, 0}, {0, 5, 0}, false, 0, {}},
        RayCase{"CapsuleAlongAxis", Shape::Capsule, {0, -5, 0}, {0, 5, 0}, true, 0.35f, {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RaysMeetTurnedAndScaledPrimitives) {
    auto& capsule = At("Log", glm::vec3(0, 0, 10)).AddComponent<tv::CapsuleCollider>();
    capsule.direction = 2;
    // The height includes the round ends, so the surface starts at 10 - 2 = 8.
    capsule.height = 4;  // along z: from z 8 to 12
    tv::RaycastHit hit;
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // z 11 is on the straight part of the side, where the surface is one radius, 0.5, from the
    // axis.
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(5, 0, 11), glm::vec3(-1, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-4f);

    auto& box = Box("Crate", glm::vec3(0, 0, -10), glm::vec3(2, 2, 2));
    box.transform().SetRotation(tv::math::Euler(0, 45, 0));
    box.transform().SetLocalScale(glm::vec3(2, 1, 1));  // half extents 2, 1, 1 on its own axes
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), hit));
    // Along world z the ray crosses the box's own z face (half extent 1) at 45°: √2 from the centre.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    // The turn of 45° about y carries the box's own +z to (1, 0, 1) normalised. At the hit the
    // box's own x is only 1 from its centre, within its half extent of 2, so the z face is the one
    // met.
    EXPECT_NEAR(glm::distance(hit.normal, glm::normalize(glm::vec3(1, 0, 1))), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace tvtest
