#include <cstring>

#include "PhysicsFixture.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

namespace tvtest {
namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

// A heap of boxes, balls and capsules dropped onto a ground at odd angles: enough contact for
// solver order and pair order to matter.
void BuildHeap() {
    auto& ground = tv::Object::Create("Ground").AddComponent<tv::BoxCollider>();
    ground.size = glm::vec3(30, 1, 30);
    ground.transform().SetPosition(glm::vec3(0, -0.5f, 0));
    for (int i = 0; i < 24; ++i) {
        tv::Object& o = tv::Object::Create("Piece" + std::to_string(i));
        o.transform().SetPosition(glm::vec3(0.3f * (i % 5), 1.0f + 0.9f * i, 0.2f * (i % 3)));
        o.transform().SetRotation(tv::math::Euler(13.0f * i, 29.0f * i, 7.0f * i));
        switch (i % 3) {
            case 0:
                o.AddComponent<tv::BoxCollider>().size = glm::vec3(0.8f, 0.5f, 0.6f);
                break;
            case 1:
                o.AddComponent<tv::SphereCollider>().radius = 0.4f;
                break;
            default:
                o.AddComponent<tv::CapsuleCollider>().height = 1.2f;
                break;
        }
        tv::Rigidbody& body = o.AddComponent<tv::Rigidbody>();
        body.mass = 1.0f + 0.25f * (i % 4);
        body.AddForce(glm::vec3(0.1f * (i % 7), 0, -0.05f * (i % 5)), tv::ForceMode::VelocityChange);
    }
}

std::vector<Pose> Poses() {
    std::vector<Pose> out;
    for (int i = 0; i < 24; ++i) {
        tv::Object* o = tv::Object::Find("Piece" + std::to_string(i));
        out.push_back({o->transform().position(), o->transform().rotation()});
    }
    return out;
}

bool BitIdentical(const std::vector<Pose>& a, const std::vector<Pose>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pose)) == 0;
}

std::vector<Pose> RunInNewEngine() {
    tv::Random::Seed(7);
    tv::Engine engine;
    engine.ResetScene("Heap");
    BuildHeap();
    for (int i = 0; i < 150; ++i) engine.Frame(1.0 / 60.0);
    return Poses();
}

TEST(PhysicsDeterminism, SameSetUpInTwoEnginesGivesBitIdenticalPoses) {
    tv::Log::SetConsole(false);
    tv::Physics::ResetSettings();
    const std::vector<Pose> first = RunInNewEngine();
    const std::vector<Pose> second = RunInNewEngine();
    ASSERT_TRUE(BitIdentical(first, second));
    // The heap did move: the comparison is not between two untouched starts.
    EXPECT_LT(first[23].position.y, 10.0f);
}

TEST_F(PhysicsTest, ReloadingTheSceneStartsAFreshBulletWorld) {
    BuildHeap();
    Step(100);
    const std::vector<Pose> first = Poses();
    engine().ResetScene("Test");
    Step();  // the emptied world is left behind
    BuildHeap();
    // Same number of fixed steps after the build as before.
    Step(100);
    EXPECT_TRUE(BitIdentical(first, Poses()));
}

}  // namespace
}  // namespace tvtest
