/*
 * Runs the static physics queries (single ray, all hits along a ray, sphere overlap, capsule
 * check) against small scenes built with the fixture's helpers. Scenes mostly line colliders up
 * along z and cast from the origin, so an expected distance is the collider's centre minus its
 * half size. Parameterised suites vary the layer mask, the trigger handling and the capsule, and
 * the other tests each cover one rule. Many tests query without a Step after moving or adding
 * something, because queries must follow the current transforms. The trigger setting is static
 * state shared by the whole process, which PhysicsTest resets before and after each test.
 */
#include <algorithm>

#include "PhysicsFixture.h"

namespace tvtest {
namespace {

using tv::Physics;
using tv::QueryTriggerInteraction;
using tv::RaycastHit;

// Keeps the order of the query's result, so comparing against a list of names checks the order as
// well as the members.
std::vector<std::string> Names(const std::vector<tv::Collider*>& colliders) {
    std::vector<std::string> out;
    for (tv::Collider* c : colliders) out.push_back(c->name());
    return out;
}

class QueryTest : public PhysicsTest {
protected:
    /// Unit boxes on the +z axis: "L1" at z 2 on layer 1, "L0" at z 4 on layer 0, "L2" at z 6 on layer 2.
    void LayeredRow() {
        // Near faces lie half a unit before the centres, at z 1.5, 3.5 and 5.5. The nearest box is
        // off layer 0, so a query that ignored its mask would give itself away by reporting L1.
        Box("L1", glm::vec3(0, 0, 2)).gameObject().layer = 1;
        Box("L0", glm::vec3(0, 0, 4)).gameObject().layer = 0;
        Box("L2", glm::vec3(0, 0, 6)).gameObject().layer = 2;
    }
};

// The name becomes the last part of the test's name, so it must be unique in the suite and hold
// only letters, digits and underscores. The distance is not read when expected is null.
struct MaskCase {
    const char* name;
    int mask;
    const char* expected;  // null: no hit
    float distance;
    // GoogleTest finds this through argument-dependent lookup and prints the name in place of the
    // struct's raw bytes.
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastMask : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMask, HitsTheNearestColliderOnTheMask) {
    LayeredRow();
    RaycastHit hit;
    const bool got = Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, 100.0f, GetParam().mask);
    if (!GetParam().expected) {
        EXPECT_FALSE(got);
        // A miss must not leave a collider behind in the hit.
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->name(), GetParam().expected);
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
    // The ray leaves the origin along +z, so the z of the hit point equals the distance.
    EXPECT_NEAR(hit.point.z, GetParam().distance, 1e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
}

// Bit n of the mask stands for layer n. 5 is bits 0 and 2: L1 is passed over and L0 is met at 4 -
// 0.5 = 3.5. ~3 clears bits 0 and 1, which leaves L2 at 5.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastMask,
    ::testing::Values(MaskCase{"Layers0And2SkipLayer1", 5, "L0", 3.5f}, MaskCase{"OnlyLayer2", 4, "L2", 5.5f},
                      MaskCase{"DefaultTakesTheFirst", Physics::DefaultRaycastLayers, "L1", 1.5f},
                      MaskCase{"AllButTheNearLayers", ~3, "L2", 5.5f}, MaskCase{"EmptyMask", 0, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RayRespectsItsLengthAndIgnoresTheShapeItStartsIn) {
    LayeredRow();
    // L1's face is at 1.5, so the two lengths fall just short of it and just past it.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 1.4f));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 1.6f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 2), glm::vec3(0, 0, 1), hit));  // inside L1
    EXPECT_EQ(hit.collider->name(), "L0");
    // Past L0 only L2 is left, on the layer that ordinary rays skip.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, 5), glm::vec3(0, 0, 1), hit));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0, 0, 5), glm::vec3(0, 0, 1), hit, 10.0f, Physics::AllLayers));
    // A zero direction counts as a miss, even with colliders in the scene.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0.0f), hit));  // no direction
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, -1), hit));
}

TEST_F(QueryTest, HitOnAChildColliderReportsTheBodysObject) {
    tv::Object& zombie = At("Zombie", glm::vec3(0, 0, 5));
    auto& body = zombie.AddComponent<tv::Rigidbody>();
    body.isKinematic = true;
    Box("Head", glm::vec3(0, 0, 5), glm::vec3(0.5f), &zombie);
    Box("Post", glm::vec3(0, 0, 10));
    RaycastHit hit;
    // The direction has length 2, yet the distance is 5 - 0.25 = 4.75: it is measured in world
    // units, not in multiples of the direction.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 2), hit));
    EXPECT_EQ(hit.collider->name(), "Head");
    EXPECT_EQ(hit.rigidbody.get(), &body);
    EXPECT_EQ(hit.transform(), &zombie.transform());
    EXPECT_EQ(hit.gameObject(), &zombie);
    EXPECT_NEAR(hit.distance, 4.75f, 1e-4f);

    ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 0, 8), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->name(), "Post");
    // The same hit object held the zombie's body after the first cast, so this also shows that a
    // new hit clears the old body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject()->name, "Post");  // a static collider stands for itself
}

// Expected is never null here: the ray meets either the trigger "Zone" or the solid "Wall" behind
// it.
struct TriggerSettingCase {
    const char* name;
    bool global;
    QueryTriggerInteraction query;
    const char* expected;
    friend void PrintTo(const TriggerSettingCase& c, std::ostream* os) { *os << c.name; }
};

class RaycastTriggers : public QueryTest, public ::testing::WithParamInterface<TriggerSettingCase> {};

TEST_P(RaycastTriggers, FollowTheGlobalSettingUnlessTheQuerySays) {
    Box("Zone", glm::vec3(0, 0, 2), glm::vec3(1.0f)).isTrigger = true;
    Box("Wall", glm::vec3(0, 0, 4));
    Physics::queriesHitTriggers = GetParam().global;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, Physics::kInfinity,
                                 Physics::DefaultRaycastLayers, GetParam().query));
    EXPECT_EQ(hit.collider->name(), GetParam().expected);
}

// In the last two rows the query asks for the opposite of the global setting, so they would fail
// if the global one won.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTriggers,
    ::testing::Values(TriggerSettingCase{"GlobalOn", true, QueryTriggerInteraction::UseGlobal, "Zone"},
                      TriggerSettingCase{"GlobalOff", false, QueryTriggerInteraction::UseGlobal, "Wall"},
                      TriggerSettingCase{"QueryIgnores", true, QueryTriggerInteraction::Ignore, "Wall"},
                      TriggerSettingCase{"QueryCollides", false, QueryTriggerInteraction::Collide, "Zone"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, AutomationReadsAndSetsTheGlobalSettings) {
    Box("Zone", glm::vec3(0, 0, 2), glm::vec3(1.0f)).isTrigger = true;
    EXPECT_EQ(Ok("static Physics.queriesHitTriggers")["value"], true);
    Ok("setstatic Physics.queriesHitTriggers false");
    EXPECT_FALSE(Physics::queriesHitTriggers);
    // The trigger is the only collider, so with triggers switched off nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    EXPECT_EQ(Ok("static Physics.gravity")["value"][1], -9.81f);
    // A bool does not fit a vector setting, and the command must answer with ok false.
    EXPECT_FALSE(Command("setstatic Physics.gravity true")["ok"]);
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
    LayeredRow();
    // All layers are asked for because the default mask leaves out L2's layer. Starting at z -1
    // adds 1 to each distance: L2's face at 5.5 gives 6.5.
    const auto hits =
        Physics::RaycastAll(glm::vec3(0, 0, -1), glm::vec3(0, 0, 1), 100.0f, Physics::AllLayers);
    // An assert, because the lines below index into the list.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "L1");
    EXPECT_EQ(hits[1].collider->name(), "L0");
    EXPECT_EQ(hits[2].collider->name(), "L2");
    EXPECT_NEAR(hits[2].distance, 6.5f, 1e-4f);
}

TEST_F(QueryTest, QueriesSeeWhatMovedOrJoinedSinceTheLastStep) {
    auto& box = Box("Box", glm::vec3(0, 0, 5));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    box.transform().SetPosition(glm::vec3(0, 0, 3));  // no step in between
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // Its face is at 1 - 0.25 = 0.75, in front of the box's at 2.5, though no step has run since
    // it was made.
    Box("Newcomer", glm::vec3(0, 0, 1), glm::vec3(0.5f));
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->name(), "Newcomer");
    box.gameObject().SetActive(false);
    // The hit still refers to Newcomer from the cast above, so this must come before the next
    // cast. With both objects inactive the ray finds nothing.
    hit.collider->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
}

// Each query brings only what moved up to date: moves through a parent, teleported bodies and
// colliders re-parented onto a body must all be seen between two steps.
TEST_F(QueryTest, QueriesBetweenStepsFollowEveryKindOfMove) {
    // Three lanes at x 0, 5 and -5, far enough apart that a ray in one cannot meet a collider of
    // another.
    tv::Object& holder = At("Holder", glm::vec3(0, 0, 10));
    Box("Held", glm::vec3(0, 0, 10), glm::vec3(1.0f), &holder);
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(5, 0, 10));
    tv::Object& carrier = At("Carrier", glm::vec3(-5, 0, 10));
    carrier.AddComponent<tv::Rigidbody>().isKinematic = true;
    auto& loose = Box("Loose", glm::vec3(-5, 0, 20));
    Step();
    // A miss gives -1, which no expected distance is near, so it fails the check instead of
    // passing unnoticed.
    auto distanceAlongZ = [](float x) {
        RaycastHit hit;
        return Physics::Raycast(glm::vec3(x, 0, 0), glm::vec3(0, 0, 1), hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distanceAlongZ(0), 9.5f, 1e-4f);
    holder.transform().SetPosition(glm::vec3(0, 0, 4));  // the child goes with it
    EXPECT_NEAR(distanceAlongZ(0), 3.5f, 1e-4f);
    ball.transform().SetPosition(glm::vec3(5, 0, 3));
    EXPECT_NEAR(distanceAlongZ(5), 2.5f, 1e-3f);
    EXPECT_NEAR(distanceAlongZ(-5), 19.5f, 1e-4f);
    loose.transform().SetParent(&carrier.transform());  // now part of the carrier's body
    // Zero in local space puts the box on the carrier at z 10, hence 9.5 below.
    loose.transform().SetLocalPosition(glm::vec3(0));
    EXPECT_NEAR(distanceAlongZ(-5), 9.5f, 1e-4f);
    carrier.transform().SetPosition(glm::vec3(-5, 0, 6));
    EXPECT_NEAR(distanceAlongZ(-5), 5.5f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(-5, 0, 0), glm::vec3(0, 0, 1), hit));
    // The carrier has no collider of its own. Getting it back shows that Loose now belongs to its
    // body.
    EXPECT_EQ(hit.gameObject(), &carrier);
}

// A trigger riding on a body that the step moves and the game then moves again: a query that
// skips triggers leaves its box alone, a later one that takes triggers still finds it. The rays
// cross the path, so a box left where the limb was would be missed.
TEST_F(QueryTest, ATriggerOnAMovingBodyIsFoundWhereItIsNow) {
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 0, 30));
    // The limb is placed in world space, 3 above the ball, and keeps that offset as the ball
    // moves. Rays at y 3 therefore clear the ball and can meet only the limb.
    tv::SphereCollider& limb = Sphere("Limb", glm::vec3(0, 3, 30), 0.5f, &ball.gameObject());
    limb.isTrigger = true;
    ball.SetVelocity(glm::vec3(0, 0, -10));
    Step(50);  // 10 m nearer
    // Read back rather than taken as exactly 20: 50 steps of 0.02 s at 10 m/s only come close to
    // that after damping or rounding.
    const float z = ball.transform().position().z;
    ASSERT_NEAR(z, 20.0f, 0.1f);
    auto across = [](float atZ, QueryTriggerInteraction triggers, RaycastHit& hit) {
        return Physics::Raycast(glm::vec3(-10, 3, atZ), glm::vec3(1, 0, 0), hit, 100, Physics::AllLayers,
                                triggers);
    };
    RaycastHit hit;
    ASSERT_TRUE(across(z, QueryTriggerInteraction::Collide, hit));
    EXPECT_EQ(hit.collider.get(), &limb);
    Step();
    // Two moves are seen only by queries that skip triggers. The one that takes triggers must then
    // catch up with the latest place, z 8, and find nothing at z 5.
    ball.transform().SetPosition(glm::vec3(0, 0, 5));
    EXPECT_FALSE(across(5, QueryTriggerInteraction::Ignore, hit));
    ball.transform().SetPosition(glm::vec3(0, 0, 8));
    EXPECT_FALSE(across(8, QueryTriggerInteraction::Ignore, hit));
    ASSERT_TRUE(across(8, QueryTriggerInteraction::Collide, hit));
    EXPECT_EQ(hit.collider.get(), &limb);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(across(5, QueryTriggerInteraction::Collide, hit));
}

TEST_F(QueryTest, RaysSeeBodiesWhereTheStepLeftThem) {
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 0, 5));
    ball.SetVelocity(glm::vec3(0, 0, 10));
    // 5 steps of 0.02 s at 10 m/s take the centre from z 5 to 6, so the front is at 5.5. Ball
    // leaves gravity off, which keeps it on the ray's line.
    Step(5);  // 1 m further
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

TEST_F(QueryTest, RayHitsTheFrontOfATriangleMeshOnly) {
    auto& ground = At("Ground", glm::vec3(0)).AddComponent<tv::MeshCollider>();
    // One square at y 0, facing up (corners counter-clockwise seen from above).
    ground.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    // x 1, z 1 lies on the diagonal shared by the two triangles, so this also checks that a ray
    // does not slip through the seam.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(1, 3, 1), glm::vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // From below the ray meets the back of the same triangles and must pass through.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(1, -3, 1), glm::vec3(0, 1, 0), hit));
}

TEST_F(QueryTest, OverlapSphereListsEveryTouchingCollider) {
    Box("Crate", glm::vec3(1.4f, 0, 0));  // face at x 0.9
    Box("FarCrate", glm::vec3(3.0f, 0, 0));
    Sphere("Zone", glm::vec3(0, 1.3f, 0), 0.5f).isTrigger = true;  // 0.2 deep
    tv::Object& body = At("Body", glm::vec3(0, 0, -1.2f));
    body.AddComponent<tv::Rigidbody>().isKinematic = true;
    // Each collider of a body is judged on its own. Arm comes within 1.2 - 0.4 = 0.8 of the centre
    // and is listed, while Leg stays 2.6 away and is not.
    Sphere("Arm", glm::vec3(0, 0, -1.2f), 0.4f, &body);
    Sphere("Leg", glm::vec3(0, 0, -3.0f), 0.4f, &body);
    auto& ground = At("Ground", glm::vec3(0, -0.8f, 0)).AddComponent<tv::MeshCollider>();
    ground.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Box("Hidden", glm::vec3(-1.4f, 0, 0)).gameObject().layer = 5;
    Step();

    // The expected names stand in the order the colliders were created. Layer 5 is part of the
    // default mask, so "Hidden" drops out only in the second query, where Zone goes too as a
    // trigger.
    EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 1.0f)),
              (std::vector<std::string>{"Crate", "Zone", "Arm", "Ground", "Hidden"}));
    EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(0), 1.0f, ~(1 << 5), QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Crate", "Arm", "Ground"}));
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0, 50, 0), 1.0f).empty());
}

TEST_F(QueryTest, OverlapSphereInsideALargeBoxFindsIt) {
    Box("Room", glm::vec3(0), glm::vec3(10.0f));
    // The walls are at ±5 and the sphere spans only 0.9 to 1.1, so it touches no face. Being
    // inside counts as overlap, unlike for a ray that starts inside a shape.
    EXPECT_EQ(Names(Physics::OverlapSphere(glm::vec3(1, 1, 1), 0.1f)), std::vector<std::string>{"Room"});
}

// p0 and p1 are the centres of the end spheres, so the capsule reaches a further radius beyond
// each. Equal points make a plain sphere.
struct CapsuleCase {
    const char* name;
    glm::vec3 p0, p1;
    float radius;
    int layer;  // of the post
    bool expected;
    friend void PrintTo(const CapsuleCase& c, std::ostream* os) { *os << c.name; }
};

class CheckCapsule : public QueryTest, public ::testing::WithParamInterface<CapsuleCase> {};

TEST_P(CheckCapsule, TellsWhetherAnythingOnTheMaskTouches) {
    // A thin post at x 2: 0.2 wide, 4 tall.
    Box("Post", glm::vec3(2, 0, 0), glm::vec3(0.2f, 4, 0.2f)).gameObject().layer = GetParam().layer;
    // No mask is passed: the default one decides whether the post's layer is seen.
    EXPECT_EQ(Physics::CheckCapsule(GetParam().p0, GetParam().p1, GetParam().radius), GetParam().expected);
}

// The post's near face is at x 1.9. An end sphere at 1.5 reaches 1.95 with radius 0.45 but only
// 1.85 with 0.35. The point capsule reaches z 0.5 - 0.45 = 0.05, inside the post's 0.1.
INSTANTIATE_TEST_SUITE_P(
    Physics, CheckCapsule,
    ::testing::Values(CapsuleCase{"CrossingThePost", {0, 0, 0}, {4, 0, 0}, 0.3f, 0, true},
                      CapsuleCase{"EndSphereReaches", {0, 0, 0}, {1.5f, 0, 0}, 0.45f, 0, true},
                      CapsuleCase{"EndSphereFallsShort", {0, 0, 0}, {1.5f, 0, 0}, 0.35f, 0, false},
                      CapsuleCase{"PassingBeside", {0, 0, 1}, {4, 0, 1}, 0.3f, 0, false},
                      CapsuleCase{"PointCapsuleIsASphere", {2, 1, 0.5f}, {2, 1, 0.5f}, 0.45f, 0, true},
                      CapsuleCase{"IgnoreRaycastLayerUnseen", {0, 0, 0}, {4, 0, 0}, 0.3f, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing has been added to the scene, and each query must still give an empty answer.
TEST_F(QueryTest, NoWorldMeansNoHits) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), hit));
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(0), 10.0f).empty());
    EXPECT_FALSE(Physics::CheckCapsule(glm::vec3(0), glm::vec3(1, 0, 0), 1.0f));
}

}  // namespace
}  // namespace tvtest
