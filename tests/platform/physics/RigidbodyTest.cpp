/*
 * Checks how rigid bodies answer to forces, constraints, teleports, kinematic moves and changes in
 * what surrounds them. Typically a test builds a small scene through the fixture's helpers, sets
 * fields or queues pushes on a body, steps the simulation, then compares positions and velocities
 * with values worked out by hand. The order matters, because queued pushes and kinematic moves
 * take effect inside a step. Tables of cases feed the parameterised tests, holding function
 * pointers where the cases differ by an action.
 */
#include "PhysicsFixture.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Stats.h"

namespace tvtest {
namespace {

using tv::ForceMode;
using tv::RigidbodyConstraints;

constexpr float kStep = 0.02f;

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 push;
    float mass;
    glm::vec3 expectedVelocity;  // after one step
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of the struct's raw bytes.
    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

class AddForce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Gravity is off, so the push alone makes the velocity. A Force that stayed queued would add
// another 0.1 m/s in the third step.
TEST_P(AddForce, ChangesVelocityAtTheNextStep) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0));
    body.mass = GetParam().mass;
    Step();
    body.AddForce(GetParam().push, GetParam().mode);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));  // nothing happens before the step
    Step();
    EXPECT_NEAR(glm::distance(body.velocity(), GetParam().expectedVelocity), 0.0f, 1e-5f);
    Step();  // used up: the velocity stays
    EXPECT_NEAR(glm::distance(body.velocity(), GetParam().expectedVelocity), 0.0f, 1e-5f);
}

// With 0.02 s a step, a Force of 10 on mass 2 gives 10 * 0.02 / 2 = 0.1 m/s and an Impulse of 3
// gives 3 / 2 = 1.5. The last two modes disregard the mass. Case names become part of the test
// names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, AddForce,
    ::testing::Values(
        ForceCase{"ForceTimesStepOverMass", ForceMode::Force, {10, 0, 0}, 2.0f, {10 * kStep / 2, 0, 0}},
        ForceCase{"ImpulseOverMass", ForceMode::Impulse, {3, 0, -1}, 2.0f, {1.5f, 0, -0.5f}},
        ForceCase{"VelocityChangeIgnoresMass", ForceMode::VelocityChange, {0, 0, 2}, 5.0f, {0, 0, 2}},
        ForceCase{"AccelerationTimesStep", ForceMode::Acceleration, {0, 4, 0}, 3.0f, {0, 4 * kStep, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two impulses of 1 on mass 2 sum to 0.5 + 0.5 = 1 m/s along x. Gravity does not depend on the
// mass and adds -9.81 * 0.02 = -0.1962 m/s along y.
TEST_F(PhysicsTest, PushesAddUpAndGravityAddsItsShare) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0), /*gravity=*/true);
    body.mass = 2.0f;
    body.AddForce(glm::vec3(1, 0, 0), ForceMode::Impulse);
    body.AddForce(glm::vec3(1, 0, 0), ForceMode::Impulse);
    Step();
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().y, -9.81f * kStep, 1e-5f);
    // Moving with the new velocity gives -0.1962 * 0.02 = -0.0039 m; moving with the old one would
    // leave the ball at 0, far outside the tolerance.
    EXPECT_NEAR(body.transform().position().y, -9.81f * kStep * kStep,
                1e-6f);  // velocity first, then position
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForces) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0), /*gravity=*/true);
    body.isKinematic = true;
    body.AddForce(glm::vec3(100, 0, 0), ForceMode::Impulse);
    Step(3);
    EXPECT_EQ(body.transform().position(), glm::vec3(0.0f));
}

// One step at 1 rad/s turns the body by 0.02 rad, about 1.146 degrees, the unit in which Angle
// answers.
TEST_F(PhysicsTest, TorqueImpulseTurnsTheBody) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0));
    // Damping would take its share of the 1 rad/s within the same step and miss the tolerance
    // below.
    body.angularDrag = 0;
    body.AddTorque(glm::vec3(0, 1, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(body.angularVelocity().y, 1.0f, 1e-5f);
    EXPECT_NEAR(tv::math::Angle(body.transform().rotation(), glm::quat(1, 0, 0, 0)), glm::degrees(kStep),
                1e-2f);
}

// Axes not marked as frozen must really move, so a case has to push them; y can rely on gravity.
struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    glm::vec3 push;     // velocity change added before the steps
    glm::bvec3 frozen;  // axes that must not move
    friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
};

class Constraints : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// Frozen axes are compared exactly, so the slightest drift over 25 steps (0.5 s) fails. Free axes
// must differ from the start, which shows that a constraint holds no more than it names.
TEST_P(Constraints, FrozenAxesStayPutUnderGravityAndForces) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(1, 2, 3), /*gravity=*/true);
    body.constraints = GetParam().constraints;
    body.AddForce(GetParam().push, ForceMode::VelocityChange);
    Step(25);
    const glm::vec3 p = body.transform().position();
    const glm::vec3 start(1, 2, 3);
    for (int axis = 0; axis < 3; ++axis) {
        if (GetParam().frozen[axis]) {
            EXPECT_EQ(p[axis], start[axis]) << "axis " << axis;
        } else {
            EXPECT_NE(p[axis], start[axis]) << "axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Constraints,
    ::testing::Values(
        FreezeCase{"FreezeY", RigidbodyConstraints::FreezePositionY, {1, 0, 1}, {false, true, false}},
        FreezeCase{
            "FreezeXUnderPush", RigidbodyConstraints::FreezePositionX, {5, 0, 1}, {true, false, false}},
        FreezeCase{"FreezeAllPositions", RigidbodyConstraints::FreezePosition, {3, 3, 3}, {true, true, true}},
        FreezeCase{
            "RotationOnlyMoves", RigidbodyConstraints::FreezeRotation, {1, 0, 1}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Besides the spin given here, landing and sliding on the ground at 3 m/s would turn a free crate;
// the constraint has to hold against both.
TEST_F(PhysicsTest, FrozenRotationKeepsABodyUpright) {
    Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    auto& box = Box("Crate", glm::vec3(0, 0.6f, 0));
    tv::Rigidbody& body = box.gameObject().AddComponent<tv::Rigidbody>();
    body.constraints = RigidbodyConstraints::FreezeRotation;
    body.AddTorque(glm::vec3(5, 5, 5), ForceMode::VelocityChange);
    body.AddForce(glm::vec3(0, 0, 3), ForceMode::VelocityChange);
    Step(20);
    EXPECT_NEAR(tv::math::Angle(body.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-3f);
}

// Writing the transform moves the body at once and is not taken for motion: the step goes on with
// the old 1 m/s, hence 10 + 0.02 along x.
TEST_F(PhysicsTest, SettingThePositionTeleportsTheBodyAndKeepsItsVelocity) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0));
    body.SetVelocity(glm::vec3(1, 0, 0));
    Step(5);
    body.transform().SetPosition(glm::vec3(10, 5, 0));
    EXPECT_EQ(body.position(), glm::vec3(10, 5, 0));  // before the step, too
    Step();
    EXPECT_NEAR(glm::distance(body.transform().position(), glm::vec3(10 + kStep, 5, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(body.velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, MovingAParentTeleportsTheBodyBelowIt) {
    tv::Object& group = At("Group", glm::vec3(0));
    tv::Object& crate = At("Crate", glm::vec3(1, 0, 0), &group);
    crate.AddComponent<tv::BoxCollider>();
    tv::Rigidbody& body = crate.AddComponent<tv::Rigidbody>();
    body.useGravity = false;
    // Lets the simulation take up the crate at x 1 first, so the parent's move reaches a body that
    // already exists.
    Step();
    group.transform().SetPosition(glm::vec3(0, 0, 7));
    Step();
    EXPECT_EQ(body.transform().position(), glm::vec3(1, 0, 7));
    EXPECT_EQ(body.transform().localPosition(), glm::vec3(1, 0, 0));
}

TEST_F(PhysicsTest, KinematicMovePositionTravelsWithTheMatchingVelocity) {
    tv::Rigidbody& body = Ball("Mover", glm::vec3(0));
    body.isKinematic = true;
    Step();
    body.MovePosition(glm::vec3(0.1f, 0, 0));
    EXPECT_EQ(body.transform().position(), glm::vec3(0.0f));  // moves in the step
    Step();
    EXPECT_NEAR(glm::distance(body.transform().position(), glm::vec3(0.1f, 0, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(body.velocity().x, 0.1f / kStep, 1e-3f);
}

// Balls of radius 0.5 touch at a distance of 1, so at 0.05 m a step the pusher arrives after four
// steps and ends at 1.5. The ball would then be at 2.5; the bound of 2.2 allows some overlap but
// fails if the pusher passes through.
TEST_F(PhysicsTest, KinematicBodyPushesADynamicOne) {
    tv::Rigidbody& pusher = Ball("Pusher", glm::vec3(0));
    pusher.isKinematic = true;
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(1.2f, 0, 0));
    for (int i = 1; i <= 30; ++i) {
        pusher.MovePosition(glm::vec3(0.05f * i, 0, 0));
        Step();
    }
    EXPECT_GT(ball.transform().position().x, 1.5f + 0.7f);  // kept ahead of the pusher
}

struct GroundCase {
    const char* name;
    bool mesh;
    friend void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
};

class Resting : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

// Both grounds have their surface at y 0, so one set of heights serves. The ball's centre ends at
// its radius, while the walker's origin ends at 0 because its capsule is shifted up. Falling takes
// under 1 s, the rest of the 3 s is for settling.
TEST_P(Resting, FallingBodyComesToRestOnTheGround) {
    if (GetParam().mesh) {
        auto& ground = At("Ground", glm::vec3(0)).AddComponent<tv::MeshCollider>();
        // Winding matters: from each triangle's first corner, the cross product of the edges to
        // the second and third points up, towards the falling bodies.
        ground.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    } else {
        Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    }
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 3, 0), /*gravity=*/true);
    auto& capsule = At("Walker", glm::vec3(2, 2, 0)).AddComponent<tv::CapsuleCollider>();
    capsule.center = glm::vec3(0, 1, 0);  // feet at the object's origin
    tv::Rigidbody& walker = capsule.gameObject().AddComponent<tv::Rigidbody>();
    walker.constraints = RigidbodyConstraints::FreezeRotation;
    StepSeconds(3.0);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(walker.transform().position().y, 0.0f, 0.03f);
    EXPECT_LT(glm::length(ball.velocity()), 0.05f);
    EXPECT_LT(glm::length(walker.velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Resting,
                         ::testing::Values(GroundCase{"OnABox", false}, GroundCase{"OnATriangleMesh", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Set as (8, 9) and read as (9, 8): the order of the layers does not count. Free fall for 1 s
// leads to about -4, whereas a ball stopped by the ground would rest at 0.5.
TEST_F(PhysicsTest, IgnoredLayersFallThroughEachOther) {
    Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20)).gameObject().layer = 9;
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 1, 0), /*gravity=*/true);
    ball.gameObject().layer = 8;
    tv::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(tv::Physics::GetIgnoreLayerCollision(9, 8));
    StepSeconds(1.0);
    EXPECT_LT(ball.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, LayerOutsideTheRangeIsAnError) {
    EXPECT_THROW(tv::Physics::IgnoreLayerCollision(3, 32), std::out_of_range);
    EXPECT_THROW(tv::Physics::GetIgnoreLayerCollision(-1, 0), std::out_of_range);
}

TEST_F(PhysicsTest, SwitchingKinematicOffLetsTheBodyFall) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0, 5, 0), /*gravity=*/true);
    body.isKinematic = true;
    Step(10);
    EXPECT_EQ(body.transform().position().y, 5.0f);
    body.isKinematic = false;
    Step(10);
    EXPECT_LT(body.transform().position().y, 4.9f);
}

TEST_F(PhysicsTest, DisablingTheRigidbodyLeavesItsCollidersStatic) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0, 5, 0), /*gravity=*/true);
    Step(5);
    const float y = body.transform().position().y;
    body.SetEnabled(false);
    Step(10);
    EXPECT_EQ(body.transform().position().y, y);
    tv::RaycastHit hit;
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);  // the collider stays, now static
    body.SetEnabled(true);
    Step(5);
    EXPECT_LT(body.transform().position().y, y);
}

// Drag divides the velocity: 10 / (1 + 2 * 0.02) = 9.6154. Multiplying by 1 - 0.04 would give 9.6,
// which the tolerance rejects.
TEST_F(PhysicsTest, DragSlowsAsConfigured) {
    tv::Rigidbody& body = Ball("Ball", glm::vec3(0));
    body.drag = 2.0f;
    body.SetVelocity(glm::vec3(10, 0, 0));
    Step();
    EXPECT_NEAR(body.velocity().x, 10.0f / (1.0f + 2.0f * kStep), 1e-4f);
}

// Colliders find the body of an ancestor even before the first step; the wall has none above it
// and answers null. The children stand at world x -1 and 1, so 2 m must remain between them after
// the landing.
TEST_F(PhysicsTest, CompoundBodyMovesAsOneAndReportsItsColliders) {
    Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    tv::Object& cart = At("Cart", glm::vec3(0, 2, 0));
    tv::Rigidbody& body = cart.AddComponent<tv::Rigidbody>();
    auto& left = Box("Left", glm::vec3(-1, 2, 0), glm::vec3(1.0f), &cart);
    auto& right = Box("Right", glm::vec3(1, 2, 0), glm::vec3(1.0f), &cart);
    auto& wall = Box("Wall", glm::vec3(10, 0.5f, 0));
    EXPECT_EQ(left.attachedRigidbody(), &body);
    EXPECT_EQ(right.attachedRigidbody(), &body);
    EXPECT_EQ(wall.attachedRigidbody(), nullptr);
    StepSeconds(2.0);
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.03f);  // both boxes rest on the ground
    EXPECT_NEAR(glm::distance(left.transform().position(), right.transform().position()), 2.0f, 1e-4f);
    EXPECT_NEAR(tv::math::Angle(cart.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.5f);
}

TEST_F(PhysicsTest, OffCentreShapeTipsOverTheEdge) {
    // The centre of mass follows the shapes: a box hanging past a ledge falls off it.
    Box("Ledge", glm::vec3(-5, -0.5f, 0), glm::vec3(10, 1, 10));  // ends at x 0
    // The origin at x -0.2 lies over the ledge, but the box's centre at -0.2 + 0.8 = 0.6 lies
    // beyond it. If the origin were the centre of mass, the plank would stay up.
    tv::Object& plank = At("Plank", glm::vec3(-0.2f, 0.25f, 0));
    auto& box = plank.AddComponent<tv::BoxCollider>();
    box.size = glm::vec3(2, 0.5f, 1);
    box.center = glm::vec3(0.8f, 0, 0);  // spans x -0.4 .. 1.6: mostly over the void
    plank.AddComponent<tv::Rigidbody>();
    StepSeconds(2.0);
    EXPECT_LT(plank.transform().position().y, -1.0f);
}

// A body held still for a few steps, then one field freed: nothing moved, yet it falls.
struct BodyFieldCase {
    const char* name;
    void (*hold)(tv::Rigidbody&);
    void (*release)(tv::Rigidbody&);
    friend void PrintTo(const BodyFieldCase& c, std::ostream* os) { *os << c.name; }
};

class BodyFieldTest : public PhysicsTest, public ::testing::WithParamInterface<BodyFieldCase> {};

// Writing a field moves nothing, so the step itself has to notice the new value. Half a second of
// falling covers about 1.27 m, which passes the bound at 4.
TEST_P(BodyFieldTest, AFieldFreedWithoutAMoveTakesEffect) {
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 5, 0), /*gravity=*/true);
    GetParam().hold(ball);
    Step(5);
    ASSERT_NEAR(ball.transform().position().y, 5.0f, 1e-4f);
    GetParam().release(ball);
    StepSeconds(0.5);
    EXPECT_LT(ball.transform().position().y, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BodyFieldTest,
    ::testing::Values(
        BodyFieldCase{"UseGravity", [](tv::Rigidbody& b) { b.useGravity = false; },
                      [](tv::Rigidbody& b) { b.useGravity = true; }},
        BodyFieldCase{"IsKinematic", [](tv::Rigidbody& b) { b.isKinematic = true; },
                      [](tv::Rigidbody& b) { b.isKinematic = false; }},
        BodyFieldCase{"Constraints",
                      [](tv::Rigidbody& b) { b.constraints = tv::RigidbodyConstraints::FreezePosition; },
                      [](tv::Rigidbody& b) { b.constraints = tv::RigidbodyConstraints::None; }}),
    [](const ::testing::TestParamInfo<BodyFieldCase>& info) { return std::string(info.param.name); });

// Body and Head are solid and share the zombie's one body, while the trigger Reach counts
// separately; with the ground that makes 3. Deactivating the zombie leaves the ground alone.
TEST_F(PhysicsTest, StatsCountBulletObjects) {
    Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    tv::Object& zombie = At("Zombie", glm::vec3(0, 1, 0));
    zombie.AddComponent<tv::Rigidbody>();
    Box("Body", glm::vec3(0, 1, 0), glm::vec3(1.0f), &zombie);
    Sphere("Head", glm::vec3(0, 2, 0), 0.3f, &zombie);
    Sphere("Reach", glm::vec3(0, 1, 0), 2.0f, &zombie).isTrigger = true;
    Step();
    EXPECT_EQ(tv::Stats::bodies, 3u);  // ground, the zombie's body, its reach
    EXPECT_EQ(Ok("stats")["bodies"], 3);
    zombie.SetActive(false);
    Step();
    EXPECT_EQ(tv::Stats::bodies, 1u);
}

}  // namespace
}  // namespace tvtest

namespace tvtest {
namespace {

struct SupportCase {
    const char* name;
    void (*remove)(tv::Object& platform);
    friend void PrintTo(const SupportCase& c, std::ostream* os) { *os << c.name; }
};

class LostSupport : public PhysicsTest, public ::testing::WithParamInterface<SupportCase> {};

// The assertion on sleep is essential: a crate still awake would fall without having to be woken,
// and the test would show nothing.
TEST_P(LostSupport, WakesABodyThatSleptOnIt) {
    tv::Object& platform = Box("Platform", glm::vec3(0, -0.5f, 0), glm::vec3(4, 1, 4)).gameObject();
    auto& crate = Box("Crate", glm::vec3(0, 0.5f, 0));
    tv::Rigidbody& body = crate.gameObject().AddComponent<tv::Rigidbody>();
    StepSeconds(4.0);
    ASSERT_TRUE(body.IsSleeping());
    GetParam().remove(platform);
    StepSeconds(1.0);
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

// MovedAway puts the platform at z 8 to 12, clear of the crate at z 0. MadeATrigger leaves the
// shape in place but no longer solid.
INSTANTIATE_TEST_SUITE_P(
    Physics, LostSupport,
    ::testing::Values(
        SupportCase{"Deactivated", [](tv::Object& p) { p.SetActive(false); }},
        SupportCase{"Destroyed", [](tv::Object& p) { tv::DestroyImmediate(&p); }},
        SupportCase{"MovedAway", [](tv::Object& p) { p.transform().SetPosition(glm::vec3(0, -0.5f, 10)); }},
        SupportCase{"MadeATrigger",
                    [](tv::Object& p) { p.GetComponent<tv::BoxCollider>()->isTrigger = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
