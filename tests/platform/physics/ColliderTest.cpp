/*
 * Checks that colliders keep up with what is done to them between and during physics steps. Tests
 * build objects in code or from scene text, change a pose, field, parent or body, then look
 * through bounds, rays and resting heights. Many query straight after the change, with no step
 * between, so the query itself has to pick up pending edits. The end of the file covers the
 * physics world being created while the engine is in the middle of running its systems.
 */
#include <functional>

#include "PhysicsFixture.h"
#include "platform/core/MathUtil.h"
#include "platform/scenefile/SceneFile.h"

namespace tvtest {
namespace {

void ExpectBounds(const tv::Bounds& b, const glm::vec3& center, const glm::vec3& extents) {
    EXPECT_NEAR(glm::distance(b.center, center), 0.0f, 1e-4f)
        << b.center.x << " " << b.center.y << " " << b.center.z;
    EXPECT_NEAR(glm::distance(b.extents, extents), 0.0f, 1e-4f)
        << b.extents.x << " " << b.extents.y << " " << b.extents.z;
}

TEST_F(PhysicsTest, BoundsFollowPoseScaleAndShape) {
    auto& box = Box("Box", glm::vec3(1, 0, 0), glm::vec3(2.0f));
    box.transform().SetRotation(tv::math::Euler(0, 45, 0));
    // A square of half side 1 turned by 45 degrees reaches its half diagonal, the square root of
    // 2, along x and z. Height is untouched by a turn about y.
    ExpectBounds(box.bounds(), glm::vec3(1, 0, 0), glm::vec3(std::sqrt(2.0f), 1, std::sqrt(2.0f)));
    EXPECT_EQ(box.bounds().min().y, -1.0f);

    auto& ball = Sphere("Ball", glm::vec3(0, 3, 0), 0.5f);
    ball.center = glm::vec3(0, 1, 0);
    // A sphere stays round under uneven scale and takes the largest axis: 0.5 * 2 = 1. The offset
    // of 1 along y is scaled by 1, so the centre lands at 3 + 1 = 4.
    ball.transform().SetLocalScale(glm::vec3(2, 1, 1));
    ExpectBounds(ball.bounds(), glm::vec3(0, 4, 0), glm::vec3(1.0f));

    auto& capsule = At("Capsule", glm::vec3(0)).AddComponent<tv::CapsuleCollider>();
    capsule.direction = 0;  // along x: 2 long, 1 thick
    ExpectBounds(capsule.bounds(), glm::vec3(0), glm::vec3(1, 0.5f, 0.5f));
    capsule.transform().SetRotation(tv::math::Euler(0, 0, 90));  // now standing
    ExpectBounds(capsule.bounds(), glm::vec3(0), glm::vec3(0.5f, 1, 0.5f));

    auto& mesh = At("Mesh", glm::vec3(0, 0, 5)).AddComponent<tv::MeshCollider>();
    mesh.SetMesh({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    // Mesh bounds are not centred on the object: x runs from 0 to 2 and y from 0 to 1, so the
    // middle is (1, 0.5). The flat triangle has no depth.
    ExpectBounds(mesh.bounds(), glm::vec3(1, 0.5f, 5), glm::vec3(1, 0.5f, 0));
}

TEST_F(PhysicsTest, ScaleReachesTheShape) {
    auto& box = Box("Box", glm::vec3(0, 0, 5));
    tv::RaycastHit hit;
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // No step follows, so the next ray must see the new scale by itself. The half depth becomes
    // 0.5 * 4 = 2 and the near face moves to 5 - 2 = 3.
    box.transform().SetLocalScale(glm::vec3(1, 1, 4));
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // Size and scale multiply: 0.5 * 4 = 2 deep, so the near face is at 5 - 1 = 4.
    box.size = glm::vec3(1, 1, 0.5f);
    Step();
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

// The world settles first, so nothing moves when the field changes: the change alone must be
// seen, by the next query and by the steps after it.
struct FieldChange {
    const char* name;
    std::function<tv::Collider&(tv::Object&)> add;  // on an object 5 m along +z: its near face at 4.5 m
    std::function<void(tv::Collider&)> change;
    float distance;  // then; < 0: the ray meets nothing
};

class ColliderFieldTest : public PhysicsTest, public ::testing::WithParamInterface<FieldChange> {};

TEST_P(ColliderFieldTest, AChangedFieldIsSeenWithoutAMove) {
    tv::Collider& c = GetParam().add(At("Shape", glm::vec3(0, 0, 5)));
    // Lets the collider enter the world with its old values; changing it earlier would only test
    // creation.
    Step(3);
    GetParam().change(c);
    // The first pass asks right after the change, the second after two more steps, so a step that
    // put the old shape back would be caught.
    for (int pass = 0; pass < 2; ++pass) {
        tv::RaycastHit hit;
        // Triggers are ignored and only the default layers are searched, which is how the
        // IsTrigger and Layer cases turn into a miss.
        const bool found = tv::Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, 100.0f,
                                                tv::Physics::DefaultRaycastLayers,
                                                tv::QueryTriggerInteraction::Ignore);
        if (GetParam().distance < 0) {
            EXPECT_FALSE(found) << "pass " << pass;
        } else {
            // Stops here on a miss, since hit holds no distance worth comparing then.
            ASSERT_TRUE(found) << "pass " << pass;
            EXPECT_NEAR(hit.distance, GetParam().distance, 1e-3f) << "pass " << pass;
        }
        Step(2);
    }
}

// Hands back the base reference that the add field asks for. The lambdas below spell out the same
// return type, because a deduced one would return a copy.
tv::Collider& AddBox(tv::Object& o) {
    return o.AddComponent<tv::BoxCollider>();
}

// Expected distances start from a centre at 5. A box 3 deep gives 5 - 1.5 = 3.5, a centre moved by
// -1 gives 4 - 0.5 = 3.5, and a sphere of radius 1 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Fields, ColliderFieldTest,
    ::testing::Values(
        FieldChange{"BoxSize", AddBox,
                    [](tv::Collider& c) { static_cast<tv::BoxCollider&>(c).size = glm::vec3(1, 1, 3); },
                    3.5f},
        FieldChange{"Center", AddBox, [](tv::Collider& c) { c.center = glm::vec3(0, 0, -1); }, 3.5f},
        FieldChange{"IsTrigger", AddBox, [](tv::Collider& c) { c.isTrigger = true; }, -1.0f},
        FieldChange{"Layer", AddBox, [](tv::Collider& c) { c.gameObject().layer = 2; }, -1.0f},
        FieldChange{"SphereRadius",
                    [](tv::Object& o) -> tv::Collider& { return o.AddComponent<tv::SphereCollider>(); },
                    [](tv::Collider& c) { static_cast<tv::SphereCollider&>(c).radius = 1.0f; }, 4.0f},
        FieldChange{"CapsuleDirection",
                    [](tv::Object& o) -> tv::Collider& {
                        auto& capsule = o.AddComponent<tv::CapsuleCollider>();
                        // Set before the world settles, so that turning the axis is the only later
                        // change. Along z, half the height of 4 brings the near end to 5 - 2 = 3.
                        capsule.height = 4.0f;
                        return capsule;
                    },
                    [](tv::Collider& c) { static_cast<tv::CapsuleCollider&>(c).direction = 2; }, 3.0f}),
    [](const ::testing::TestParamInfo<FieldChange>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ColliderOnAChildWithoutBodyIsStaticAndJoinsABodyAddedLater) {
    tv::Object& root = At("Root", glm::vec3(0, 5, 0));
    auto& arm = Box("Arm", glm::vec3(1, 5, 0), glm::vec3(0.5f), &root);
    Step(10);
    EXPECT_EQ(arm.attachedRigidbody(), nullptr);
    EXPECT_EQ(arm.transform().position().y, 5.0f);
    tv::Rigidbody& body = root.AddComponent<tv::Rigidbody>();
    // The link to the new body must be there at once, before any step has run.
    EXPECT_EQ(arm.attachedRigidbody(), &body);
    Step(10);
    EXPECT_LT(arm.transform().position().y, 5.0f);
    tv::RaycastHit hit;
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(1, 10, 0), glm::vec3(0, -1, 0), hit));
    // The ray strikes the arm, a child, yet the hit names the body on the root that carries it.
    EXPECT_EQ(hit.rigidbody.get(), &body);
}

TEST_F(PhysicsTest, ReparentingMovesAColliderToItsNewBody) {
    tv::Object& cart = At("Cart", glm::vec3(0, 5, 0));
    tv::Rigidbody& body = cart.AddComponent<tv::Rigidbody>();
    body.useGravity = false;
    auto& crate = Box("Crate", glm::vec3(3, 5, 0));
    Step();
    // The crate keeps its place in the world when it gains a parent, so the same ray at x = 3
    // meets it before and after.
    crate.transform().SetParent(&cart.transform());
    Step();
    tv::RaycastHit hit;
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(3, 10, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody.get(), &body);
    // No step follows this time: the query alone must notice that the crate has left the cart's
    // body.
    crate.transform().SetParent(nullptr);
    ASSERT_TRUE(tv::Physics::Raycast(glm::vec3(3, 10, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, TogglingIsTriggerChangesWhatTheColliderDoes) {
    Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20)).isTrigger = true;
    tv::Rigidbody& ball = Ball("Ball", glm::vec3(0, 0.5f, 0), /*gravity=*/true);
    StepSeconds(0.5);
    EXPECT_LT(ball.transform().position().y, 0.0f);  // a trigger floor holds nothing up
    ball.transform().SetPosition(glm::vec3(0, 2, 0));
    // Without this the ball would keep the speed gained in the fall through the floor and start
    // the second half already moving.
    ball.SetVelocity(glm::vec3(0.0f));
    tv::Object::Find("Ground")->GetComponent<tv::BoxCollider>()->isTrigger = false;
    StepSeconds(2.0);
    // The floor's top is at -0.5 + 0.5 = 0, so a resting ball has its centre one radius, 0.5,
    // above it.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, MeshWithBadIndicesKeepsTheGoodTrianglesAndWarns) {
    auto& mesh = At("Ground", glm::vec3(0)).AddComponent<tv::MeshCollider>();
    // Only 0, 2, 1 is a usable triangle. The next one names vertex 9 of 4, and the last index
    // stands alone without two partners.
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 9, 1});
    Step();
    tv::RaycastHit hit;
    // The good triangle covers the half of the square where x is greater than z, so (2, -1) lies
    // over it and (-2, 1) over the dropped half.
    EXPECT_TRUE(tv::Physics::Raycast(glm::vec3(2, 1, -1), glm::vec3(0, -1, 0), hit));   // first triangle
    EXPECT_FALSE(tv::Physics::Raycast(glm::vec3(-2, 1, 1), glm::vec3(0, -1, 0), hit));  // dropped one
    bool warned = false;
    for (const auto& line : LogLines()) warned |= line.find("MeshCollider on 'Ground'") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(PhysicsTest, MissingNamedMeshIsAnErrorAndCollidesWithNothing) {
    auto& mesh = At("Rock", glm::vec3(0)).AddComponent<tv::MeshCollider>();
    mesh.mesh = "NoSuchMesh";
    // More than one step, so that an error repeated on every step would show up in the count
    // below.
    Step(2);
    EXPECT_FALSE(tv::Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)));
    ASSERT_EQ(ErrorLines().size(), 1u);  // said once, not every step
    EXPECT_NE(ErrorLines()[0].find("NoSuchMesh"), std::string::npos);
}

TEST_F(PhysicsTest, SceneFilesDescribeBodiesAndColliders) {
    LoadSceneText(R"({"scene": "Test", "objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "layer": 3,
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 4, "constraints": 112},
                        {"type": "BoxCollider", "center": [0, 0.5, 0]}]},
        {"name": "Zone", "position": [10, 0, 0], "components": [{"type": "SphereCollider", "radius": 3, "isTrigger": true},
                                        {"type": "CapsuleCollider", "direction": 2, "height": 4}]}
    ]})");
    StepSeconds(2.0);
    // The box is raised by 0.5 and is 1 high, so its bottom is at the object's origin. Resting on
    // a floor whose top is 0, the crate ends at height 0, not 0.5.
    EXPECT_NEAR(tv::Object::Find("Crate")->transform().position().y, 0.0f, 0.03f);
    EXPECT_EQ(Ok("get Crate Rigidbody.mass")["value"], 4.0);
    EXPECT_EQ(Ok("get Crate Rigidbody.constraints")["value"], 112);
    EXPECT_EQ(Ok("get Zone SphereCollider.isTrigger")["value"], true);
    // A vector field comes back as a list of three numbers.
    EXPECT_EQ(Ok("get Crate Rigidbody")["fields"]["velocity"].size(), 3u);
    EXPECT_EQ(Ok("get Zone CapsuleCollider.direction")["value"], 2);
}

TEST_F(PhysicsTest, ColliderBaseCannotBeCreatedFromAFile) {
    // The whole load must fail; skipping the unknown component and keeping object A would not
    // pass.
    EXPECT_THROW(tv::SceneFile::LoadFromText(R"({"scene": "Test", "objects": [
        {"name": "A", "components": [{"type": "Collider"}]}]})"),
                 std::exception);
}

}  // namespace
}  // namespace tvtest

namespace tvtest {
namespace {

// A system that makes the first collider of the scene in its own frame phase: the physics world
// then joins the engine while the engine walks its systems.
class Spawner : public tv::EngineSystem {
public:
    // Lower orders run first, so the list grows before the bystander, at order 10, has had its
    // turn in that frame.
    int order() const override { return -10; }
    void BeginFrame() override {
        // BeginFrame comes round every frame, and without this flag each one would create another
        // box.
        if (done) return;
        done = true;
        // Enough new systems that the engine's list must grow.
        Add<0>(), Add<1>(), Add<2>(), Add<3>(), Add<4>(), Add<5>(), Add<6>(), Add<7>(), Add<8>(), Add<9>();
        tv::Object::Create("Late").AddComponent<tv::BoxCollider>();
    }
    template <int N>
    struct FillerSystem : tv::EngineSystem {};
    // Each N is a type of its own, so every call asks for a system the engine does not have yet.
    // Asking ten times for one type would add a single entry.
    template <int N>
    static int Add() {
        tv::Engine::Current().GetSystem<FillerSystem<N>>();
        return N;
    }
    bool done = false;
};

// Counts its own calls. One count per step shows that the walk over the systems kept its place
// while entries were being added.
struct Bystander : tv::EngineSystem {
    int order() const override { return 10; }
    int frames = 0;
    void BeginFrame() override { ++frames; }
};

TEST_F(PhysicsTest, WorldMadeWhileTheEngineRunsItsSystemsJoinsSafely) {
    engine().GetSystem<Spawner>();
    Bystander& bystander = engine().GetSystem<Bystander>();  // runs after the spawner in each phase
    Step(3);
    EXPECT_EQ(bystander.frames, 3);  // neither skipped nor run twice while the list grew
    // Looked up before the ray is cast, so the world found here comes from the box made during the
    // frame and not from the query.
    EXPECT_NE(engine().FindSystem<tv::PhysicsWorld>(), nullptr);
    EXPECT_TRUE(tv::Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)));
}

}  // namespace
}  // namespace tvtest
