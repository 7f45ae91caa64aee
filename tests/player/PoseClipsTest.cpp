// The game's pose clips (player, zombies, people) with the engine's: every clip keeps the body
// whole on every figure, looping states loop seamlessly, standing clips keep a foot on the
// ground, and each clip does what its state is for.
#include <cmath>
#include <set>

#include "platform/animation/AnimatorController.h"
#include "support/PoseProbe.h"

namespace tvtest {
namespace {

using namespace tv;

// Every clip at several times, on every figure: unit rotations, and bones keep their length.
TEST(PoseClips, KeepBonesWholeOnEveryFigure) {
    // Figures, clips and times multiply here, so the trace in the innermost loop is what tells
    // which pose failed: an ASSERT ends the whole test at its first miss.
    for (const char* fig : {"player", "war_zombie", "yaku", "zombie_girl", "person_jasper"}) {
        const MeshData m = Figure(fig);
        for (const PoseClip& c : PoseClips()) {
            for (float t : {0.0f, 0.2f, 0.45f, 0.7f, 1.0f}) {
                SCOPED_TRACE(std::string(fig) + " " + std::string(c.name) + " @" + std::to_string(t));
                Skeleton s(m.joints);
                Pose p;
                // The context comes from this figure's own skeleton, so one clip can yield a
                // different pose on each figure.
                c.pose(t, s.context(), p);
                for (const glm::quat& q : p.rotation) ASSERT_NEAR(glm::length(q), 1.0f, 1e-4f);
                std::vector<glm::vec3> at;
                s.JointPositions(p, at);
                // Starts at 1 because a bone's length needs a parent joint to measure from. Every
                // later joint must name a valid parent, which is used as an index straight away.
                for (std::size_t j = 1; j < m.joints.size(); ++j) {
                    const int parent = m.joints[j].parent;
                    // The rest length is the yardstick. A clip may turn joints or shift the root,
                    // but a joint 0.3 from its parent at rest must still be 0.3 from it in any
                    // pose.
                    const float rest = glm::length(m.joints[j].restPosition - m.joints[parent].restPosition);
                    ASSERT_NEAR(glm::length(at[j] - at[parent]), rest, 1e-4f) << m.joints[j].name;
                }
            }
        }
    }
}

// A clip that a looping state plays must end where it starts, or the loop visibly jumps.
TEST(PoseClips, ThoseOfLoopingStatesAreSeamless) {
    // A set, so a clip shared by several states or controllers is checked once and counts once
    // towards the minimum below.
    std::set<std::string> looping;
    for (const char* name : {"Player", "WarZombie", "Yaku", "ZombieGirl", "People"}) {
        for (const auto& layer : AnimatorController::Load(name)->layers) {
            for (const auto& s : layer.states) {
                if (s.loop && s.clip) looping.insert(std::string(s.clip->name));
            }
        }
    }
    // Without this floor the loop below would pass with nothing to check if the controllers
    // yielded no looping clips.
    ASSERT_GE(looping.size(), 10u);
    const ClipContext ctx;
    for (const std::string& name : looping) {
        SCOPED_TRACE(name);
        Pose a, b;
        FindPoseClip(name)->pose(0, ctx, a);
        FindPoseClip(name)->pose(1, ctx, b);
        // The absolute value matters: q and -q are the same rotation, so a dot of -1 is a perfect
        // match. The limit 0.9999 lets a joint differ by about 1.6 degrees between the two ends.
        for (int j = 0; j < kHumanJointCount; ++j) EXPECT_GT(std::abs(glm::dot(a.rotation[j], b.rotation[j])), 0.9999f) << j;
        EXPECT_NEAR(glm::length(a.rootOffset - b.rootOffset), 0, 1e-4f);
    }
}

// Standing clips keep the lower foot where it stands at rest: no sinking, no hovering.
TEST(PoseClips, StandingClipsKeepAFootOnTheGround) {
    const MeshData m = Figure("person_boss");
    // The ground is the left foot joint's rest height, not zero, because the joint need not lie at
    // the origin's level. It serves for both feet.
    const float ground = m.joints[JointIndex(m, "Foot.L")].restPosition.y;
    for (const char* clip : {"idle", "walk", "punch", "punch_combo", "drink", "hurt", "dance", "cower", "call",
                             "zombie_idle", "zombie_walk", "zombie_run", "scream", "attack"}) {
        for (float t : {0.0f, 0.15f, 0.4f, 0.6f, 0.85f}) {
            const Posed p = PoseOf(m, clip, t);
            // Taking the lower foot lets the other one lift in a step or a dance. Both feet rising
            // fails, and so does either one sinking more than 0.003.
            const float lowest = std::min(p["Foot.L"].y, p["Foot.R"].y);
            EXPECT_NEAR(lowest, ground, 0.003f) << clip << " @" << t;
        }
    }
}

class ClipShapes : public ::testing::TestWithParam<ClipShape> {};

TEST_P(ClipShapes, Hold) { EXPECT_TRUE(Holds(GetParam())); }

// Each row gives a test name, figure, clip, time and the condition on the posed joints. The lambda
// at the end turns the row's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipShapes,
    ::testing::Values(
        ClipShape{"ZombieWalkReachesForward", "war_zombie", "zombie_walk", 0.3f,
                  [](const Posed& p) {
                      const glm::vec3 c = p["Chest"];
                      // Forward is +z, measured from the chest so that a lean of the body doesn't
                      // count as reach: with the chest at z 0.1, both hands must pass 0.55.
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
        ClipShape{"SpawnLeapLeavesTheGround", "zombie_girl", "spawn_leap", 0.55f,
                  [](const Posed& p) { return std::min(p["Foot.L"].y, p["Foot.R"].y) > 0.2f; }},
        ClipShape{"DeathLiesOnTheBack", "player", "death", 1.0f,
                  [](const Posed& p) {
                      // Low head and chest alone would also fit a fall on the face. The head lying
                      // at least 0.4 behind the hips, towards -z, settles that it fell backwards.
                      return p["Head"].y < 0.4f && p["Chest"].y < 0.4f && p["Head"].z < p["Hips"].z - 0.4f;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
