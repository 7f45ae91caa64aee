// Poses: skin matrices of the generated figures, what the engine's clips do to the body, the
// clip registry, cross-fades and layers, and that posing never changes what the state machine
// does. The game's clips are checked in tests/player/PoseClipsTest.cpp.
#include <cmath>
#include <functional>
#include <set>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateMachine.h"
#include "platform/animation/ClipMath.h"
#include "platform/animation/PoseClip.h"
#include "platform/animation/Skeleton.h"
#include "platform/core/Resources.h"
#include "support/EngineFixture.h"
#include "support/PoseProbe.h"

namespace tvtest {
namespace {

using namespace tv;

// A default Pose must leave each joint where the mesh was built, so its skin matrix has ones on
// the diagonal and zeros elsewhere, within 1e-6. If this fails, the other position checks here are
// off by the same error, since they all go through skin matrices.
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

// The engine's own clips, on the player's figure.
class ClipShapes : public ::testing::TestWithParam<ClipShape> {};

// Each case names a figure, a clip, a time and a predicate over joint positions, so a clip is
// judged by where the body ends up and not by its angles. Retuning a clip is fine as long as these
// relations still hold.
TEST_P(ClipShapes, Hold) {
    EXPECT_TRUE(Holds(GetParam()));
}

// Larger z is further forward and larger y is higher. The walk is sampled at 0.25 and 0.75 with
// the feet swapped, which pins down which foot leads first. The margins (0.3 for feet, 0.15 for
// hands) keep a pose in which the limbs merely pass each other from counting as a stride.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipShapes,
    ::testing::Values(ClipShape{"WalkLeftFootLeadsFirst", "player", "walk", 0.25f,
                                [](const Posed& p) { return p["Foot.L"].z > p["Foot.R"].z + 0.3f; }},
                      ClipShape{"WalkRightFootLeadsSecond", "player", "walk", 0.75f,
                                [](const Posed& p) { return p["Foot.R"].z > p["Foot.L"].z + 0.3f; }},
                      ClipShape{"WalkSwingsTheOppositeArm", "player", "walk", 0.25f,
                                [](const Posed& p) { return p["Hand.R"].z > p["Hand.L"].z + 0.15f; }},
                      ClipShape{"JumpTucksTheFeetUp", "player", "jump", 0.8f,
                                [](const Posed& p) { return std::min(p["Foot.L"].y, p["Foot.R"].y) > 0.2f; }},
                      ClipShape{"FallThrowsTheArmsUp", "player", "fall", 0.4f,
                                [](const Posed& p) {
                                    // Both hands must clear the head joint; one raised arm is not
                                    // enough.
                                    return p["Hand.L"].y > p["Head"].y && p["Hand.R"].y > p["Head"].y;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A game's clips join the engine's by name; registering a name again replaces the clip where
// it stands, so controllers that hold it see the new one.
// Fixed angles written as template arguments give the very rotation the angles as arguments give,
// integer and fractional alike, on every call (the first builds it, the rest reuse it).
TEST(ClipMath, FixedRotationIsTheSameAsTheComputedOne) {
    // Both poses receive the same calls in the same order, so they stay comparable on the second
    // pass, when the fixed rotations are reused. The three calls cover whole-number angles,
    // fractional ones, and angle lists of three, two and one entries.
    Pose fixed, computed;
    for (int call = 0; call < 2; ++call) {
        clips::Rot<-86, 0, 6>(fixed, kUpperArmL);
        clips::Rot(computed, kUpperArmL, -86, 0, 6);
        clips::Rot<0.4f, -12.5f>(fixed, kChest);
        clips::Rot(computed, kChest, 0.4f, -12.5f);
        clips::Rot<30>(fixed, kHandR);
        clips::Rot(computed, kHandR, 30);
        // The four components of each rotation are compared exactly, not within a tolerance:
        // swapping one form for the other in a clip must not move a pose by even one bit.
        for (HumanJoint j : {kUpperArmL, kChest, kHandR}) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(fixed.rotation[j][i], computed.rotation[j][i]) << j << " " << i;
        }
    }
}

TEST(PoseClipRegistry, FindsRegisteredClipsAndReplacesByName) {
    // The two clips write opposite signs to the same offset, so the value read at the end tells
    // which of them ran.
    auto raise = [](float, const ClipContext&, Pose& p) { p.rootOffset.y = 1; };
    auto lower = [](float, const ClipContext&, Pose& p) { p.rootOffset.y = -1; };
    // The name has to be one that no other test registers, because the size check below counts on
    // this being its first registration.
    EXPECT_EQ(FindPoseClip("test_lift"), nullptr);
    const std::size_t before = PoseClips().size();
    RegisterPoseClips({{"test_lift", raise, kAllJoints}});
    const PoseClip* held = FindPoseClip("test_lift");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(PoseClips().size(), before + 1);
    EXPECT_EQ(PoseClips().front().name, "idle") << "the engine's own come first";
    RegisterPoseClips({{"test_lift", lower, kAllJoints}});
    // Registering again must keep both the address and the size: controllers store the pointer, so
    // a new entry would leave them playing the old clip.
    EXPECT_EQ(FindPoseClip("test_lift"), held);
    EXPECT_EQ(PoseClips().size(), before + 1);
    Pose p;
    // Called through the pointer taken before the second registration; -1 shows that the entry
    // itself was overwritten.
    held->pose(0, ClipContext(), p);
    EXPECT_EQ(p.rootOffset.y, -1);
}

// Samples are shared between figures that play a clip at the same time; a figure of other
// proportions, or the clip registered again under its name, must never get another's pose.
TEST(AnimatorStateMachine, PosesFromTheClipAsItIsNowAndTheFigureItPoses) {
    // The offset depends on both the time and the figure's hip height, so a sample handed to the
    // wrong figure or taken at the wrong time shows up as a wrong number.
    RegisterPoseClips(
        {{"test_hips", [](float t, const ClipContext& c, Pose& p) { p.rootOffset.y = c.hipsHeight * t; },
          0}});
    auto controller = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    AnimatorState state;
    state.name = "Lift";
    state.clip = FindPoseClip("test_hips");
    state.loop = true;
    layer.states.push_back(state);
    controller->layers.push_back(layer);
    // Two machines share one controller but keep their own time. Advancing both by 0.25 makes them
    // ask for the same clip at the same moment, which is when sharing a sample could go wrong.
    AnimatorStateMachine a(controller), b(controller);
    a.Update(0.25);
    b.Update(0.25);
    ClipContext tall, small;
    tall.hipsHeight = 1.0f;
    small.hipsHeight = 0.5f;
    Pose pa, pb;
    a.EvaluatePose(tall, pa);
    b.EvaluatePose(small, pb);
    // 1.0 * 0.25 = 0.25 and 0.5 * 0.25 = 0.125. Both are exact in binary, so plain equality works.
    EXPECT_EQ(pa.rootOffset.y, 0.25f);
    EXPECT_EQ(pb.rootOffset.y, 0.125f) << "same clip, same time, another figure";
    // Neither machine is advanced before the next evaluation, so clip, time and figure are the
    // same as before and the registration alone has changed. A sample remembered by those three
    // would still give 0.25 instead of -0.25.
    RegisterPoseClips({{"test_hips", [](float t, const ClipContext&, Pose& p) { p.rootOffset.y = -t; }, 0}});
    a.EvaluatePose(tall, pa);
    EXPECT_EQ(pa.rootOffset.y, -0.25f) << "the clip registered again poses";
}

// Animators on the player figure, through the frame loop.
class AnimatorPoseTest : public EngineTest {
  protected:
    // The flag is static and one test here turns it on; left set, it would carry over into the
    // tests that run after it.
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
    // A skin matrix carries a point from the rest pose to the current pose, so applying it to the
    // joint's rest position gives where the joint is now. With no matrices the size check has
    // already failed, and returning the origin avoids indexing an empty vector.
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
    // Exactly one line: an empty mesh name is a valid way to have no figure and reports nothing,
    // while a name that cannot be loaded is reported with the file that was looked for.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("meshes/no_such_mesh.tvm"), std::string::npos) << ErrorLines()[0];
}

TEST_F(AnimatorPoseTest, OneJointAskedForIsTheWholePosesJoint) {
    // Twins in step: one asked for single joints (leaves before their parents, mid cross-fade),
    // the other for the whole pose; the answers agree bit for bit.
    Animator& single = MakePlayer("Single");
    Animator& whole = MakePlayer("Whole");
    const std::size_t joints = Figure("player").joints.size();
    for (int frame = 0; frame < 40; ++frame) {
        // Both twins get each trigger before the same Step, which keeps their state machines on
        // the same times. The second trigger at frame 20 brings a further change of state into the
        // comparison.
        if (frame == 5) single.SetTrigger("punch"), whole.SetTrigger("punch");
        if (frame == 20) single.SetTrigger("Dead"), whole.SetTrigger("Dead");
        Step();
        // Counts down from the last joint to 0. The test-then-decrement form ends the loop at 0
        // without the unsigned index wrapping around.
        for (std::size_t j = joints; j-- > 0;) {
            const glm::mat4* one = single.jointSkin(j);
            ASSERT_NE(one, nullptr) << "joint " << j;
            ASSERT_EQ(*one, whole.skinMatrices()[j]) << "frame " << frame << " joint " << j;
        }
    }
    // The joint count is one past the last valid index, and the answer is null rather than a read
    // out of range.
    EXPECT_EQ(single.jointSkin(joints), nullptr);
    EXPECT_EQ(single.skinMatrices(), whole.skinMatrices()) << "the whole pose after single joints";
    single.mesh = "";
    EXPECT_EQ(single.jointSkin(0), nullptr) << "no figure, no joint";
}

TEST_F(AnimatorPoseTest, TheWholePoseAfterOneJointIsTheWholePose) {
    // A figure that holds something on one hand is posed for that arm only, until the renderer
    // asks for the rest.
    Animator& single = MakePlayer("Single");
    Animator& whole = MakePlayer("Whole");
    const int hand = JointIndex(Figure("player"), "Hand.R");
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 5) single.SetTrigger("punch"), whole.SetTrigger("punch");
        Step();
        ASSERT_NE(single.jointSkin(hand), nullptr);
        // On two frames out of three just the hand is asked for, and on every third the whole pose
        // follows it. This catches a partly posed figure being taken for a finished one, and
        // joints left over from an earlier frame.
        if (frame % 3 == 0) {
            ASSERT_EQ(single.skinMatrices(), whole.skinMatrices()) << "frame " << frame;
        }
    }
}

TEST_F(AnimatorPoseTest, DeathFallsAndStaysDown) {
    Animator& a = MakePlayer();
    Step();
    // Measured before the trigger, as the reference for the return at the end.
    const float standing = JointAt(a, "Head").y;
    a.SetTrigger("Dead");
    StepSeconds(0.5);
    EXPECT_EQ(a.GetCurrentStateName(), "Death");
    StepSeconds(1.5);
    EXPECT_LT(JointAt(a, "Head").y, 0.4f);
    // Ten more seconds with no input: Death must neither loop nor leave by itself, so the state
    // and the head height are both checked again.
    StepSeconds(10);
    EXPECT_EQ(a.GetCurrentStateName(), "Death");
    EXPECT_LT(JointAt(a, "Head").y, 0.4f) << "the last frame holds";
    a.SetTrigger("IamBack");
    StepSeconds(1);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    // Compared within 0.05 and not exactly, because the idle clip is at a different time than when
    // the standing height was taken.
    EXPECT_NEAR(JointAt(a, "Head").y, standing, 0.05f);
}

TEST_F(AnimatorPoseTest, CrossFadeMovesTheBodyWithoutAJump) {
    Animator& a = MakePlayer();
    Step(30);
    a.SetTrigger("punch");  // fades into the cross punch over 0.05 s, and out over 0.15 s
    // Keeps the longest distance the hand covers between two consecutive frames. A blend that
    // switched poses at once would show up as one large step, however smooth the other frames are.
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
    // Layer 1 moves the arms forward while the foot below stays within 1e-5 of the unarmed
    // figure's, so the layer's mask has to leave the legs out.
    EXPECT_GT(JointAt(armed, "Hand.R").z, JointAt(bare, "Hand.R").z + 0.3f) << "aiming holds the pistol out";
    EXPECT_NEAR(JointAt(armed, "Foot.L").z, JointAt(bare, "Foot.L").z, 1e-5f) << "the legs are layer 0's";
    bare.SetTrigger("punch");
    armed.SetTrigger("punch");
    StepSeconds(0.3);
    // After 0.3 s the gun layer must have faded out while the punch is still running. Should the
    // punch ever become shorter, this assertion stops the test before it compares hands in some
    // other state.
    ASSERT_EQ(armed.GetCurrentStateName(), "CrossPunch");
    EXPECT_NEAR(glm::length(JointAt(armed, "Hand.R") - JointAt(bare, "Hand.R")), 0, 1e-4f)
        << "a punch holds the whole body: the gun layer fades out";
}

// A session of the game's inputs: joystick, runs, a jump, punches, guns, a death and a return.
void PlayScript(Animator& a, int frame) {
    // Frames that are not listed change nothing. Floats and bools stay as set until a later case
    // changes them: InputV is 0.4 from frame 10, 1 from frame 40 and 0 from frame 140. Both gun
    // bools stay on from frame 350 to the end, so the death, the return and the drink all happen
    // with them set.
    switch (frame) {
        case 10:
            a.SetFloat("InputV", 0.4f);
            break;
        case 40:
            a.SetBool("Run", true);
            a.SetFloat("InputV", 1);
            break;
        case 80:
            a.SetBool("jump", true);
            break;
        case 110:
            a.SetBool("jump", false);
            break;
        case 140:
            a.SetFloat("InputV", 0);
            a.SetBool("Run", false);
            break;
        case 150:
            a.SetTrigger("punch");
            break;
        case 170:
            a.SetTrigger("multipunch");
            break;
        case 200:
            a.SetTrigger("multipunch");
            break;
        case 330:
            a.SetBool("pistol", true);
            break;
        case 350:
            a.SetBool("Back", true);
            break;
        case 400:
            a.SetTrigger("Dead");
            break;
        case 520:
            a.SetTrigger("IamBack");
            break;
        case 560:
            a.SetTrigger("Drink");
            break;
        default:
            break;
    }
}

// The defaulted comparison checks the time as an exact double, so even a rounding difference
// between two runs counts as a change.
struct Frame {
    std::string base, arms;
    double time;
    bool operator==(const Frame&) const = default;
};

// The order within a frame matters: inputs, then the step, then the optional pose, then the
// record. Posing before recording lets a side effect on the state show in the same frame. The 800
// frames leave 240 after the last input at frame 560.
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
    // The first figure is gone before the second starts, so the two runs do not share a scene.
    Destroy(&headless.gameObject());
    Step();

    // Set before the second figure exists, so its whole run has posing on, both through the flag
    // and through the calls in Record.
    Animator::evaluatePoses = true;
    Animator& windowed = MakePlayer("Windowed");
    const auto b = Record([this] { Step(); }, windowed, true);
    ASSERT_EQ(a.size(), b.size());
    std::set<std::string> visited;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i], b[i]) << "frame " << i << ": " << a[i].base << " / " << b[i].base;
        visited.insert(a[i].base);
    }
    // Two runs that never left Idle would also match, so the session has to prove that it reached
    // these states.
    for (const char* s : {"Idle", "Walk", "Run", "Jump", "CrossPunch", "PunchCombo", "Death", "Drink"}) {
        EXPECT_TRUE(visited.count(s)) << "the session never reached " << s;
    }
}

}  // namespace
}  // namespace tvtest
