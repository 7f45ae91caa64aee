// Standing, walking, running, jumping and falling.
#include <algorithm>

#include "platform/animation/ClipMath.h"

namespace tv::clips {
namespace {

// Breathing: the chest rises and the arms drift out a little, once a loop.
void Idle(float t, const ClipContext& ctx, Pose& p) {
    const float b = Wave(t);
    Rot(p, kSpine, 1.5f + 1.2f * b);
    Rot(p, kChest, -1.0f * b);
    Rot(p, kNeck, 2.0f - 1.0f * b, 4.0f * Wave(t, 1, 0.25f));
    Rot(p, kUpperArmL, 0, 0, -5.0f - 1.5f * b);
    Rot(p, kUpperArmR, 0, 0, 5.0f + 1.5f * b);
    Rot(p, kLowerArmL, -10);
    Rot(p, kLowerArmR, -10);
    Rot(p, kUpperLegL, -2, 0, -1);
    Rot(p, kUpperLegR, -2, 0, 1);
    Rot(p, kLowerLegL, 4);
    Rot(p, kLowerLegR, 4);
    Rot(p, kFootL, -2);
    Rot(p, kFootR, -2);
    GroundFeet(ctx, p);
}

// One loop is two steps: the left leg swings forward in the first half.
struct Gait {
    float thigh, knee, kneeStance, arm, elbow, lean, twist, lift;
};

void Stride(float t, const ClipContext& ctx, const Gait& g, Pose& p) {
    const float s = Wave(t), c = Cos(t);
    Rot(p, kHips, 0, g.twist * s);
    Rot(p, kSpine, g.lean, -0.6f * g.twist * s);
    Rot(p, kChest, 0.3f * g.lean, -0.6f * g.twist * s);
    Rot(p, kNeck, -0.8f * g.lean);
    Rot(p, kUpperLegL, -g.thigh * s);
    Rot(p, kUpperLegR, g.thigh * s);
    // A leg bends most while it swings forward.
    const float kneeL = g.kneeStance + g.knee * std::max(0.0f, c), kneeR = g.kneeStance + g.knee * std::max(0.0f, -c);
    Rot(p, kLowerLegL, kneeL);
    Rot(p, kLowerLegR, kneeR);
    // Feet stay near level with the ground; the trailing one rolls onto its toes.
    Rot(p, kFootL, -0.85f * (-g.thigh * s + kneeL) + 10 * std::max(0.0f, -s));
    Rot(p, kFootR, -0.85f * (g.thigh * s + kneeR) + 10 * std::max(0.0f, s));
    Rot(p, kUpperArmL, g.arm * s, 0, -6);
    Rot(p, kUpperArmR, -g.arm * s, 0, 6);
    Rot(p, kLowerArmL, -g.elbow - 0.3f * g.elbow * std::max(0.0f, -s));
    Rot(p, kLowerArmR, -g.elbow - 0.3f * g.elbow * std::max(0.0f, s));
    GroundFeet(ctx, p);
    // Running has a moment in the air after each push-off.
    p.rootOffset.y += g.lift * std::max(0.0f, Cos(t, 2));
}

void Walk(float t, const ClipContext& ctx, Pose& p) {
    Stride(t, ctx, {24, 38, 5, 18, 14, 3, 6, 0}, p);
}

void Run(float t, const ClipContext& ctx, Pose& p) {
    Stride(t, ctx, {42, 80, 18, 42, 80, 12, 9, 0.05f}, p);
}

// Crouch, push off with the arms thrown up, then tuck the legs in the air (held at the end).
void Jump(float t, const ClipContext& ctx, Pose& p) {
    const float thigh = Keys(t, {{0, -5}, {0.15f, -45}, {0.3f, 5}, {0.55f, -65}, {1, -60}});
    const float knee = Keys(t, {{0, 5}, {0.15f, 80}, {0.3f, 5}, {0.55f, 95}, {1, 90}});
    const float arm = Keys(t, {{0, 0}, {0.15f, 35}, {0.3f, -160}, {0.6f, -110}, {1, -100}});
    Rot(p, kSpine, Keys(t, {{0, 0}, {0.15f, 22}, {0.3f, -6}, {0.6f, 8}}));
    Rot(p, kNeck, Keys(t, {{0, 0}, {0.15f, -10}, {0.3f, -12}, {0.6f, 0}}));
    Rot(p, kUpperLegL, thigh, 0, -4);
    Rot(p, kUpperLegR, thigh * 0.85f, 0, 4);
    Rot(p, kLowerLegL, knee);
    Rot(p, kLowerLegR, knee * 0.9f);
    Rot(p, kFootL, Keys(t, {{0, 0}, {0.15f, -30}, {0.3f, 35}, {0.6f, 0}}));
    Rot(p, kFootR, Keys(t, {{0, 0}, {0.15f, -30}, {0.3f, 35}, {0.6f, 0}}));
    Rot(p, kUpperArmL, arm, 0, -12);
    Rot(p, kUpperArmR, arm, 0, 12);
    Rot(p, kLowerArmL, -25);
    Rot(p, kLowerArmR, -25);
    // On the ground the crouch sinks the hips; once airborne the body rides the physics and the
    // tucked legs rise under it.
    if (t < 0.3f) GroundFeet(ctx, p);
}

// Arms flailing overhead, legs kicking, looking up.
void Fall(float t, const ClipContext& ctx, Pose& p) {
    const float s = Wave(t), c = Cos(t);
    Rot(p, kSpine, -10);
    Rot(p, kChest, -6);
    Rot(p, kNeck, -22);
    Rot(p, kUpperArmL, -150 + 25 * s, 0, -30 - 12 * c);
    Rot(p, kUpperArmR, -150 - 25 * s, 0, 30 - 12 * c);
    Rot(p, kLowerArmL, -20 - 15 * c);
    Rot(p, kLowerArmR, -20 + 15 * c);
    Rot(p, kUpperLegL, -20 + 28 * s);
    Rot(p, kUpperLegR, -20 - 28 * s);
    Rot(p, kLowerLegL, 45 + 25 * c);
    Rot(p, kLowerLegR, 45 - 25 * c);
    (void)ctx;
}

}  // namespace

void AddLocomotion(std::deque<PoseClip>& out) {
    out.push_back({"idle", Idle, kAllJoints});
    out.push_back({"walk", Walk, kAllJoints});
    out.push_back({"run", Run, kAllJoints});
    out.push_back({"jump", Jump, kAllJoints});
    out.push_back({"fall", Fall, kAllJoints});
}

}  // namespace tv::clips
