// Zombie gaits with the arms reaching forward, the scream, the swipe and the spawn leap.
#include <algorithm>

#include "platform/animation/ClipMath.h"

namespace {

using namespace tv;
using namespace tv::clips;

// Arms held out level in front whatever the torso's lean, hands hanging, one a little ahead of
// the other in turn.
void ReachingArms(Pose& p, float t, float flail, float lean) {
    const float s = Wave(t);
    // Subtracting the lean cancels the torso's forward pitch, so the arms stay level. The flail
    // term has opposite signs left and right, which puts one hand ahead of the other.
    Rot(p, kUpperArmL, -86 - lean + flail * s, 0, 6);
    Rot(p, kUpperArmR, -86 - lean - flail * s, 0, -6);
    // The two clamps pass opposite halves of the wave, so only one forearm bends beyond -12 at a
    // time.
    Rot(p, kLowerArmL, -12 - 0.5f * flail * std::max(0.0f, s));
    Rot(p, kLowerArmR, -12 - 0.5f * flail * std::max(0.0f, -s));
    Rot<30>(p, kHandL);
    Rot<30>(p, kHandR);
}

void Shamble(float t, const ClipContext& ctx, Pose& p, float thigh, float knee, float lean, float flail) {
    const float s = Wave(t), c = Cos(t);
    Rot(p, kHips, 0, 5 * s, 5 * s);
    Rot(p, kSpine, lean, 0, -4 * s);
    Rot(p, kChest, 0.4f * lean);
    // The neck takes back 0.6 of the lean so that the face does not point at the ground; the
    // constant 14 keeps the head tilted to one side.
    Rot(p, kNeck, -0.6f * lean, 6 * s, 14);
    Rot(p, kUpperLegL, -thigh * s);
    Rot(p, kUpperLegR, thigh * s);
    // The knees follow c while the thighs follow s, so a knee folds most as its thigh passes the
    // middle of the swing. The clamps fold one knee at a time, and the 8 keeps both slightly bent.
    // Running gives up to 8 + 62 = 70.
    Rot(p, kLowerLegL, 8 + knee * std::max(0.0f, c));
    Rot(p, kLowerLegR, 8 + knee * std::max(0.0f, -c));
    Rot(p, kFootL, -0.3f * knee * std::max(0.0f, c));
    Rot(p, kFootR, -0.3f * knee * std::max(0.0f, -c));
    // Spine and chest together pitch by lean + 0.4 lean, hence 1.4. For the run that is 1.4 * 22 =
    // 30.8, which puts the upper arms around -116.8. Changing the chest factor means changing this
    // one too.
    ReachingArms(p, t, flail, 1.4f * lean);
    // Needs the finished leg pose, so it comes after the leg rotations; the sideways sway is then
    // added to the root on top.
    GroundFeet(ctx, p);
    p.rootOffset.x += 0.03f * s;
}

void ZombieWalk(float t, const ClipContext& ctx, Pose& p) {
    Shamble(t, ctx, p, 18, 16, 12, 6);
}
void ZombieRun(float t, const ClipContext& ctx, Pose& p) {
    Shamble(t, ctx, p, 36, 62, 22, 16);
}

// Hunched, swaying, head lolling.
void ZombieIdle(float t, const ClipContext& ctx, Pose& p) {
    const float s = Wave(t);
    Rot(p, kSpine, 12 + 3 * s, 0, 3 * s);
    Rot<4>(p, kChest);
    Rot(p, kNeck, 10, 10 * Wave(t, 1, 0.25f), 12 * s);
    Rot(p, kUpperArmL, -18 - 5 * s, 0, 4);
    Rot(p, kUpperArmR, -18 + 5 * s, 0, -4);
    Rot<-20>(p, kLowerArmL);
    Rot<-20>(p, kLowerArmR);
    Rot<20>(p, kHandL);
    Rot<20>(p, kHandR);
    Rot<-6, 0, -3>(p, kUpperLegL);
    Rot<4, 0, 3>(p, kUpperLegR);
    Rot<12>(p, kLowerLegL);
    Rot<10>(p, kLowerLegR);
    GroundFeet(ctx, p);
}

// Head thrown back, arms spread wide and shaking.
void Scream(float t, const ClipContext& ctx, Pose& p) {
    const float q = Wave(t, 8), s = Wave(t);
    Rot(p, kSpine, -12 + 2 * s);
    Rot<-8>(p, kChest);
    Rot(p, kNeck, -30 + 3 * q);
    Rot<-10>(p, kHead);
    // The fast wave q enters the two arms with opposite signs, so they shake against each other
    // and not as one.
    Rot(p, kUpperArmL, -30 + 4 * q, 0, -72 - 4 * s);
    Rot(p, kUpperArmR, -30 - 4 * q, 0, 72 + 4 * s);
    Rot(p, kLowerArmL, -45 + 5 * q);
    Rot(p, kLowerArmR, -45 - 5 * q);
    Rot<-25>(p, kHandL);
    Rot<-25>(p, kHandR);
    Rot<-10, 0, -6>(p, kUpperLegL);
    Rot<8, 0, 6>(p, kUpperLegR);
    Rot<14>(p, kLowerLegL);
    Rot<14>(p, kLowerLegR);
    GroundFeet(ctx, p);
}

// One arm swings up and back, then claws down across the body, and returns to reaching at
// `base`; the other follows.
void SwipeArm(Pose& p, HumanJoint upper, HumanJoint lower, float inward, float base, float t) {
    // Both curves start and end at rest, x at `base` and z at 0, so the arm leaves and rejoins the
    // reaching pose without a jump. `inward` mirrors the sideways angle: at rest it gives 6 for
    // the left arm and -6 for the right, as in ReachingArms.
    const float x = Keys(t, {{0, base}, {0.3f, -155}, {0.6f, -55}, {1, base}});
    const float z = Keys(t, {{0, 0}, {0.3f, -35}, {0.6f, 30}, {1, 0}});
    Rot(p, upper, x, 0, inward * (z + 6));
    Rot(p, lower, Keys(t, {{0, -12}, {0.3f, -60}, {0.6f, -10}, {1, -12}}));
}

void Attack(float t, const ClipContext& ctx, Pose& p) {
    // Each arm gets half the clip as its own 0 to 1 range: t = 0.25 is halfway through the right
    // swipe, t = 0.75 halfway through the left. At t = 0.5 both are at rest, so the change of arm
    // does not show.
    const float right = std::clamp(t * 2, 0.0f, 1.0f), left = std::clamp(t * 2 - 1, 0.0f, 1.0f);
    // Equals the resting pitch of the spine, 16, plus the chest, 4, set below; the arms are level
    // only while these agree.
    constexpr float kLean = 20;
    ReachingArms(p, t, 0, kLean);
    if (t < 0.5f)
        SwipeArm(p, kUpperArmR, kLowerArmR, -1, -86 - kLean, right);
    else
        SwipeArm(p, kUpperArmL, kLowerArmL, 1, -86 - kLean, left);
    // The torso turns one way during the right swipe and the other way during the left; the neck
    // undoes part of it to keep the head towards the front.
    const float twist = -22 * Bump(t, 0.1f, 0.45f) + 22 * Bump(t, 0.6f, 0.95f);
    Rot(p, kSpine, 16 + 6 * (Bump(t, 0.15f, 0.45f) + Bump(t, 0.65f, 0.95f)), twist);
    Rot(p, kChest, 4, 0.5f * twist);
    Rot(p, kNeck, -6, -0.6f * twist, 10);
    Rot<-20, 0, -4>(p, kUpperLegL);
    Rot<14, 0, 4>(p, kUpperLegR);
    Rot<20>(p, kLowerLegL);
    Rot<22>(p, kLowerLegR);
    Rot<-20>(p, kFootR);
    GroundFeet(ctx, p);
}

// Bursts up out of a crouch, leaps with the claws raised, lands low and rises reaching.
void SpawnLeap(float t, const ClipContext& ctx, Pose& p) {
    // Thigh, knee and arm share their key times: crouch held until 0.3, legs nearly straight at
    // 0.45, low landing at 0.75. Moving a key in one curve means moving it in the others.
    const float thigh = Keys(t, {{0, -95}, {0.3f, -95}, {0.45f, 0}, {0.62f, -30}, {0.75f, -70}, {1, -10}});
    const float knee = Keys(t, {{0, 135}, {0.3f, 135}, {0.45f, 5}, {0.62f, 40}, {0.75f, 100}, {1, 12}});
    const float arm = Keys(t, {{0, -40}, {0.3f, -30}, {0.45f, -165}, {0.62f, -150}, {0.8f, -70}, {1, -80}});
    Rot(p, kSpine, Keys(t, {{0, 40}, {0.3f, 40}, {0.45f, -12}, {0.75f, 30}, {1, 12}}));
    Rot(p, kNeck, Keys(t, {{0, -10}, {0.45f, -30}, {0.75f, -15}, {1, -6}}), 0, 12);
    Rot(p, kUpperLegL, thigh, 0, -10);
    Rot(p, kUpperLegR, thigh, 0, 10);
    Rot(p, kLowerLegL, knee);
    Rot(p, kLowerLegR, knee);
    // Takes up part of the angle left over from thigh and knee: in the crouch -0.45 * (-95 + 135)
    // = -18.
    Rot(p, kFootL, -0.45f * (thigh + knee));
    Rot(p, kFootR, -0.45f * (thigh + knee));
    Rot(p, kUpperArmL, arm, 0, -25 * Bump(t, 0.3f, 0.75f) + 6);
    Rot(p, kUpperArmR, arm, 0, 25 * Bump(t, 0.3f, 0.75f) - 6);
    Rot<-30>(p, kLowerArmL);
    Rot<-30>(p, kLowerArmR);
    Rot<30>(p, kHandL);
    Rot<30>(p, kHandR);
    GroundFeet(ctx, p);
    // Added after GroundFeet, so the leap lifts the already grounded pose; scaling by hipsHeight
    // keeps it in proportion to the skeleton.
    p.rootOffset.y += 0.45f * ctx.hipsHeight * Bump(t, 0.35f, 0.72f);
}

const PoseClipRegistration kClips{
    {"zombie_idle", ZombieIdle, kAllJoints},
    {"zombie_walk", ZombieWalk, kAllJoints},
    {"zombie_run", ZombieRun, kAllJoints},
    {"scream", Scream, kAllJoints},
    {"attack", Attack, kAllJoints},
    {"spawn_leap", SpawnLeap, kAllJoints},
};

}  // namespace
