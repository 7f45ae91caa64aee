// Poses: skin matrices of the generated figures, what each clip does to the body, cross-fades
// and layers, and that posing never changes what the state machine does.
#include <cmath>
#include <functional>
#include <set>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/PoseClip.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Resources.h"
#include "support/EngineFixture.h"

namespace tvtest {
namespace {

using namespace tv;

MeshData Figure(const std::string& name) { return LoadMesh(Resources::GeneratedDir() + "/meshes/" + name + ".tvm"); }

int JointIndex(const MeshData& m, const char* name) {
    for (std::size_t i = 0; i < m.joints.size(); ++i) {
        if (m.joints[i].name == name) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no joint " << name;
    return 0;
}

// Model-space joint positions of a figure in a clip at normalised time t.
struct Posed {
    const MeshData& mesh;
    std::vector<glm::vec3> at;
    glm::vec3 operator[](const char* joint) const { return at[JointIndex(mesh, joint)]; }
};
Posed PoseOf(const MeshData& mesh, const char* clip, float t) {
    Skeleton s(mesh.joints);
    Pose p;
    const PoseClip* c = FindPoseClip(clip);
    EXPECT_NE(c, nullptr) << clip;
    if (c) c->pose(t, s.context(), p);
    Posed out{mesh, {}};
    s.JointPositions(p, out.at);
    return out;
}

TEST(Skeleton, RestPoseSkinsEveryJointWithTheIdentity) {
    const MeshData m = Figure("player");
    Skeleton s(m.joints);
    std::vector<glm::mat4> skin;
    s.SkinMatrices(Pose(), skin);
    ASSERT_EQ(skin.size(), m.joints.size());
    for (const glm::mat4& k : skin) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(k[c][r], c == r ? 1.0f : 0.0f, 1e-6f);
    }
}

// Every clip at several times, on every figure: unit rotations, and bones keep their length.
TEST(PoseClips, KeepBonesWholeOnEveryFigure) {
    for (const char* fig : {"player", "war_zombie", "yaku", "zombie_girl", "person_jasper"}) {
        const MeshData m = Figure(fig);
        for (const PoseClip& c : PoseClips()) {
            for (float t : {0.0f, 0.2f, 0.45f, 0.7f, 1.0f}) {
                SCOPED_TRACE(std::string(fig) + " " + std::string(c.name) + " @" + std::to_string(t));
                Skeleton s(m.joints);
                Pose p;
                c.pose(t, s.context(), p);
                for (const glm::quat& q : p.rotation) ASSERT_NEAR(glm::length(q), 1.0f, 1e-4f);
                std::vector<glm::vec3> at;
                s.JointPositions(p, at);
                for (std::size_t j = 1; j < m.joints.size(); ++j) {
                    const int parent = m.joints[j].parent;
                    const float rest = glm::length(m.joints[j].restPosition - m.joints[parent].restPosition);
                    ASSERT_NEAR(glm::length(at[j] - at[parent]), rest, 1e-4f) << m.joints[j].name;
                }
            }
        }
    }
}

// A clip that a looping state plays must end where it starts, or the loop visibly jumps.
TEST(PoseClips, ThoseOfLoopingStatesAreSeamless) {
    std::set<std::string> looping;
    for (const char* name : {"Player", "WarZombie", "Yaku", "ZombieGirl", "People"}) {
        for (const auto& layer : AnimatorController::Load(name)->layers) {
            for (const auto& s : layer.states) {
                if (s.loop && s.clip) looping.insert(std::string(s.clip->name));
            }
        }
    }
    ASSERT_GE(looping.size(), 10u);
    const ClipContext ctx;
    for (const std::string& name : looping) {
        SCOPED_TRACE(name);
        Pose a, b;
        FindPoseClip(name)->pose(0, ctx, a);
        FindPoseClip(name)->pose(1, ctx, b);
        for (int j = 0; j < kHumanJointCount; ++j) EXPECT_GT(std::abs(glm::dot(a.rotation[j], b.rotation[j])), 0.9999f) << j;
        EXPECT_NEAR(glm::length(a.rootOffset - b.rootOffset), 0, 1e-4f);
    }
}

// Standing clips keep the lower foot where it stands at rest: no sinking, no hovering.
TEST(PoseClips, StandingClipsKeepAFootOnTheGround) {
    const MeshData m = Figure("person_boss");
    const float ground = m.joints[JointIndex(m, "Foot.L")].restPosition.y;
    for (const char* clip : {"idle", "walk", "punch", "punch_combo", "drink", "hurt", "dance", "cower", "call",
                             "zombie_idle", "zombie_walk", "zombie_run", "scream", "attack"}) {
        for (float t : {0.0f, 0.15f, 0.4f, 0.6f, 0.85f}) {
            const Posed p = PoseOf(m, clip, t);
            const float lowest = std::min(p["Foot.L"].y, p["Foot.R"].y);
            EXPECT_NEAR(lowest, ground, 0.003f) << clip << " @" << t;
        }
    }
}

struct ClipShape {
    const char* name;
    const char* figure;
    const char* clip;
    float t;
    bool (*holds)(const Posed& p);
    friend void PrintTo(const ClipShape& c, std::ostream* os) { *os << c.name; }
};

class ClipShapes : public ::testing::TestWithParam<ClipShape> {};

TEST_P(ClipShapes, Hold) {
    const MeshData m = Figure(GetParam().figure);
    EXPECT_TRUE(GetParam().holds(PoseOf(m, GetParam().clip, GetParam().t)));
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClipShapes,
    ::testing::Values(
        ClipShape{"WalkLeftFootLeadsFirst", "player", "walk", 0.25f,
                  [](const Posed& p) { return p["Foot.L"].z > p["Foot.R"].z + 0.3f; }},
        ClipShape{"WalkRightFootLeadsSecond", "player", "walk", 0.75f,
                  [](const Posed& p) { return p["Foot.R"].z > p["Foot.L"].z + 0.3f; }},
        ClipShape{"WalkSwingsTheOppositeArm", "player", "walk", 0.25f,
                  [](const Posed& p) { return p["Hand.R"].z > p["Hand.L"].z + 0.15f; }},
        ClipShape{"ZombieWalkReachesForward", "war_zombie", "zombie_walk", 0.3f,
                  [](const Posed& p) {
                      const glm::vec3 c = p["Chest"];
                      return p["Hand.L"].z > c.z + 0.45f && p["Hand.R"].z > c.z + 0.45f && p["Hand.L"].y > c.y - 0.1f;
                  }},
        ClipShape{"CrossPunchDrivesTheRightFistOut", "player", "punch", 0.5f,
                  [](const Posed& p) { return p["Hand.R"].z > p["Chest"].z + 0.5f && p["Hand.L"].z < p["Chest"].z + 0.35f; }},
        ClipShape{"DrinkBringsTheHandToTheMouth", "player", "drink", 0.5f,
                  [](const Posed& p) { return glm::length(p["Hand.R"] - p["Head"]) < 0.25f; }},
        ClipShape{"CowerCrouchesLow", "person_claire", "cower", 0.3f, [](const Posed& p) { return p["Head"].y < 1.05f; }},
        ClipShape{"CallWavesOverhead", "person_aj", "call", 0.1f,
                  [](const Posed& p) { return p["Hand.L"].y > p["Head"].y && p["Hand.R"].y > p["Head"].y; }},
        ClipShape{"DanceRaisesTheArms", "person_boss", "dance", 0.5f,
                  [](const Posed& p) { return p["Hand.L"].y > p["Head"].y && p["Hand.R"].y > p["Head"].y; }},
        ClipShape{"ScreamSpreadsTheArms", "yaku", "scream", 0.5f,
                  [](const Posed& p) { return p["Hand.R"].x - p["Hand.L"].x > 1.2f; }},
        ClipShape{"JumpTucksTheFeetUp", "player", "jump", 0.8f,
                  [](const Posed& p) { return std::min(p["Foot.L"].y, p["Foot.R"].y) > 0.2f; }},
        ClipShape{"SpawnLeapLeavesTheGround", "zombie_girl", "spawn_leap", 0.55f,
                  [](const Posed& p) { return std::min(p["Foot.L"].y, p["Foot.R"].y) > 0.2f; }},
        ClipShape{"DeathLiesOnTheBack", "player", "death", 1.0f,
                  [](const Posed& p) {
                      return p["Head"].y < 0.4f && p["Chest"].y < 0.4f && p["Head"].z < p["Hips"].z - 0.4f;
                  }},
        ClipShape{"FallThrowsTheArmsUp", "player", "fall", 0.4f,
                  [](const Posed& p) { return p["Hand.L"].y > p["Head"].y && p["Hand.R"].y > p["Head"].y; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Animators on the player figure, through the frame loop.
class AnimatorPoseTest : public EngineTest {
protected:
    void TearDown() override {
        Animator::evaluatePoses = false;
        EngineTest::TearDown();
    }
    Animator& MakePlayer(const std::string& name = "Player") {
        auto& a = Make(name).AddComponent<Animator>();
        a.controller = "Player";
        a.mesh = "player";
        return a;
    }
    glm::vec3 JointAt(const Animator& a, const char* joint) {
        static const MeshData m = Figure("player");
        const int j = JointIndex(m, joint);
        const auto& skin = a.skinMatrices();
        EXPECT_EQ(skin.size(), m.joints.size());
        if (skin.empty()) return glm::vec3(0);
        return glm::vec3(skin[j] * glm::vec4(m.joints[j].restPosition, 1));
    }
};

TEST_F(AnimatorPoseTest, PosesOnDemandWithoutTheGlobalFlag) {
    Animator& a = MakePlayer();
    Step();
    EXPECT_FALSE(a.skinMatrices().empty());
    a.mesh = "";
    EXPECT_TRUE(a.skinMatrices().empty()) << "no figure, no pose";
    a.mesh = "no_such_mesh";
    EXPECT_TRUE(a.skinMatrices().empty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("meshes/no_such_mesh.tvm"), std::string::npos) << ErrorLines()[0];
}

TEST_F(AnimatorPoseTest, DeathFallsAndStaysDown) {
    Animator& a = MakePlayer();
    Step();
    const float standing = JointAt(a, "Head").y;
    a.SetTrigger("Dead");
    StepSeconds(0.5);
    EXPECT_EQ(a.GetCurrentStateName(), "Death");
    StepSeconds(1.5);
    EXPECT_LT(JointAt(a, "Head").y, 0.4f);
    StepSeconds(10);
    EXPECT_EQ(a.GetCurrentStateName(), "Death");
    EXPECT_LT(JointAt(a, "Head").y, 0.4f) << "the last frame holds";
    a.SetTrigger("IamBack");
    StepSeconds(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_NEAR(JointAt(a, "Head").y, standing, 0.05f);
}

TEST_F(AnimatorPoseTest, CrossFadeMovesTheBodyWithoutAJump) {
    Animator& a = MakePlayer();
    Step(30);
    a.SetTrigger("punch");  // fades into the cross punch over 0.05 s, and out over 0.15 s
    float largest = 0;
    glm::vec3 last = JointAt(a, "Hand.R");
    for (int i = 0; i < 60; ++i) {
        Step();
        const glm::vec3 now = JointAt(a, "Hand.R");
        largest = std::max(largest, glm::length(now - last));
        last = now;
    }
    EXPECT_LT(largest, 0.2f) << "a fist moves some centimetres a frame, never from hip to chin at once";
}

TEST_F(AnimatorPoseTest, GunLayerPosesTheArmsExceptInWholeBodyStates) {
    Animator& bare = MakePlayer("Bare");
    Animator& armed = MakePlayer("Armed");
    armed.SetBool("pistol", true);
    armed.SetBool("Back", true);
    StepSeconds(1);
    EXPECT_EQ(armed.currentState(1).name, "Pistol Aim");
    EXPECT_GT(JointAt(armed, "Hand.R").z, JointAt(bare, "Hand.R").z + 0.3f) << "aiming holds the pistol out";
    EXPECT_NEAR(JointAt(armed, "Foot.L").z, JointAt(bare, "Foot.L").z, 1e-5f) << "the legs are layer 0's";
    bare.SetTrigger("punch");
    armed.SetTrigger("punch");
    StepSeconds(0.3);
    ASSERT_EQ(armed.GetCurrentStateName(), "CrossPunch");
    EXPECT_NEAR(glm::length(JointAt(armed, "Hand.R") - JointAt(bare, "Hand.R")), 0, 1e-4f)
        << "a punch holds the whole body: the gun layer fades out";
}

// A session of the game's inputs: joystick, runs, a jump, punches, guns, a death and a return.
void PlayScript(Animator& a, int frame) {
    switch (frame) {
        case 10: a.SetFloat("InputV", 0.4f); break;
        case 40: a.SetBool("Run", true); a.SetFloat("InputV", 1); break;
        case 80: a.SetBool("jump", true); break;
        case 110: a.SetBool("jump", false); break;
        case 140: a.SetFloat("InputV", 0); a.SetBool("Run", false); break;
        case 150: a.SetTrigger("punch"); break;
        case 170: a.SetTrigger("multipunch"); break;
        case 200: a.SetTrigger("multipunch"); break;
        case 330: a.SetBool("pistol", true); break;
        case 350: a.SetBool("Back", true); break;
        case 400: a.SetTrigger("Dead"); break;
        case 520: a.SetTrigger("IamBack"); break;
        case 560: a.SetTrigger("Drink"); break;
        default: break;
    }
}

struct Frame {
    std::string base, arms;
    double time;
    bool operator==(const Frame&) const = default;
};

std::vector<Frame> Record(const std::function<void()>& frame, Animator& a, bool pose) {
    std::vector<Frame> seen;
    for (int f = 0; f < 800; ++f) {
        PlayScript(a, f);
        frame();
        if (pose) {
            EXPECT_FALSE(a.skinMatrices().empty());
        }
        seen.push_back({a.GetCurrentStateName(), a.currentState(1).name, a.currentState().normalizedTime});
    }
    return seen;
}

TEST_F(AnimatorPoseTest, PosingChangesNothingInTheStateSequence) {
    Animator& headless = MakePlayer("Headless");
    const auto a = Record([this] { Step(); }, headless, false);
    Destroy(&headless.gameObject());
    Step();

    Animator::evaluatePoses = true;
    Animator& windowed = MakePlayer("Windowed");
    const auto b = Record([this] { Step(); }, windowed, true);
    ASSERT_EQ(a.size(), b.size());
    std::set<std::string> visited;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], b[i]) << "frame " << i << ": " << a[i].base << " / " << b[i].base;
        visited.insert(a[i].base);
    }
    for (const char* s : {"Idle", "Walk", "Run", "Jump", "CrossPunch", "PunchCombo", "Death", "Drink"}) {
        EXPECT_TRUE(visited.count(s)) << "the session never reached " << s;
    }
}

}  // namespace
}  // namespace tvtest
