// Punches, drinking, being hurt, dying and dancing: the player's actions, which the people
// (hurt, death, dance) and the zombies (hurt, death) play too.
#include "platform/animation/ClipMath.h"

namespace {

using namespace tv;
using namespace tv::clips;

// Fists up by the chin, left foot forward.
void Guard(Pose& p) {
    Rot<-50, 0, 12>(p, kUpperArmL);
    Rot<-50, 0, -12>(p, kUpperArmR);
    Rot<-110>(p, kLowerArmL);
    Rot<-110>(p, kLowerArmR);
    Rot<-16, 0, -3>(p, kUpperLegL);
    Rot<12, 0, 3>(p, kUpperLegR);
    Rot<14>(p, kLowerLegL);
    Rot<18>(p, kLowerLegR);
    Rot<2>(p, kFootL);
    Rot<-30>(p, kFootR);
    Rot<6>(p, kSpine);
}

// One arm's blow: e = 0 in guard, 1 fully extended.
void Blow(Pose& p, HumanJoint upper, HumanJoint lower, float e, float across) {
    const float side = upper == kUpperArmL ? 1.0f : -1.0f;  // roll that brings the arm inwards
    Rot(p, upper, -50 - 42 * e, 0, side * (12 - (12 - across) * e));
    Rot(p, lower, -110 + 105 * e);
}

// A right cross: wind up, drive the fist out with the hips and shoulders, recover.
void Punch(float t, const ClipContext& ctx, Pose& p) {
    Guard(p);
    const float e = Keys(t, {{0, 0}, {0.2f, -0.1f}, {0.42f, 1}, {0.6f, 1}, {1, 0}});
    Blow(p, kUpperArmR, kLowerArmR, e, 8);
    const float twist = Keys(t, {{0, 0}, {0.2f, 10}, {0.42f, -28}, {0.6f, -28}, {1, 0}});
    Rot(p, kHips, 0, 0.4f * twist);
    Rot(p, kSpine, 6 + 6 * e, 0.6f * twist);
    Rot(p, kChest, 0, 0.4f * twist);
    Rot(p, kNeck, 0, -0.8f * twist);
    GroundFeet(ctx, p);
}

// Jab, cross, then a rising hook with the left.
void PunchCombo(float t, const ClipContext& ctx, Pose& p) {
    Guard(p);
    const float jab = Bump(t, 0.04f, 0.3f), cross = Bump(t, 0.34f, 0.62f), hook = Bump(t, 0.66f, 0.96f);
    Blow(p, kUpperArmL, kLowerArmL, jab, 6);
    Blow(p, kUpperArmR, kLowerArmR, cross, 8);
    if (hook > 0) {
        Rot(p, kUpperArmL, -50 - 40 * hook, 0, 12 - 62 * hook);
        Rot(p, kLowerArmL, -110 + 20 * hook);
    }
    const float twist = 18 * jab - 28 * cross + 36 * hook;
    Rot(p, kHips, 0, 0.4f * twist);
    Rot(p, kSpine, 6 + 5 * (jab + cross) - 6 * hook, 0.6f * twist);
    Rot(p, kChest, 0, 0.4f * twist);
    Rot(p, kNeck, 0, -0.8f * twist);
    GroundFeet(ctx, p);
}

// The right hand brings the bottle to the mouth, the head tips back to drink, then lowers.
void Drink(float t, const ClipContext& ctx, Pose& p) {
    const float up = Keys(t, {{0, 0}, {0.18f, 1}, {0.82f, 1}, {1, 0}});
    const float tip = Keys(t, {{0.15f, 0}, {0.3f, 1}, {0.7f, 1}, {0.85f, 0}});
    Rot<0, 0, -6>(p, kUpperArmL);
    Rot<-14>(p, kLowerArmL);
    Rot(p, kUpperArmR, -38 * up - 20 * tip, -45 * up, 6 - 12 * up);
    Rot(p, kLowerArmR, -12 - 120 * up - 10 * tip);
    Rot(p, kHandR, 0, 0, -20 * up);
    Rot(p, kSpine, 1 - 6 * tip);
    Rot(p, kNeck, -28 * tip);
    Rot(p, kHead, -10 * tip);
    Rot<4>(p, kLowerLegL);
    Rot<4>(p, kLowerLegR);
    GroundFeet(ctx, p);
}

// A blow lands: the body snaps back, arms thrown out, knees give, and it recovers.
void Hurt(float t, const ClipContext& ctx, Pose& p) {
    const float k = Keys(t, {{0, 0}, {0.12f, 1}, {0.4f, 0.7f}, {1, 0}});
    Rot(p, kSpine, -18 * k);
    Rot(p, kChest, -8 * k);
    Rot(p, kNeck, -22 * k, 0, 8 * k);
    Rot(p, kUpperArmL, -40 * k, 0, -5 - 30 * k);
    Rot(p, kUpperArmR, -35 * k, 0, 5 + 35 * k);
    Rot(p, kLowerArmL, -12 - 30 * k);
    Rot(p, kLowerArmR, -12 - 30 * k);
    Rot(p, kUpperLegL, -12 * k);
    Rot(p, kUpperLegR, 6 * k);
    Rot(p, kLowerLegL, 4 + 25 * k);
    Rot(p, kLowerLegR, 4 + 20 * k);
    GroundFeet(ctx, p);
}

// Knees buckle, the body topples backwards about the feet and lies on its back, arms spread;
// the last frame holds.
void Death(float t, const ClipContext& ctx, Pose& p) {
    const float deg = Keys(t, {{0, 0}, {0.15f, 4}, {0.45f, 30}, {0.7f, 90}, {0.8f, 80}, {0.9f, 90}});
    const float a = glm::radians(deg);
    const float slump = Keys(t, {{0, 0}, {0.2f, 1}, {0.7f, 0.3f}, {1, 0.15f}});
    const float spread = Keys(t, {{0.3f, 0}, {0.75f, 1}});
    Rot(p, kHips, -deg);
    Rot(p, kSpine, 14 * slump);
    Rot(p, kNeck, 12 * slump, 28 * spread);
    Rot(p, kUpperArmL, -30 * slump - 15 * spread, 0, -5 - 65 * spread);
    Rot(p, kUpperArmR, -30 * slump - 10 * spread, 0, 5 + 75 * spread);
    Rot(p, kLowerArmL, -20 - 25 * spread);
    Rot(p, kLowerArmR, -20 - 10 * spread);
    Rot(p, kUpperLegL, -30 * slump, 0, -6 * spread);
    Rot(p, kUpperLegR, -20 * slump, 0, 8 * spread);
    Rot(p, kLowerLegL, 50 * slump);
    Rot(p, kLowerLegR, 35 * slump);
    Rot(p, kFootL, 25 * spread);
    Rot(p, kFootR, 30 * spread);
    // Pivoting about the feet carries the hips back and down, to rest a body's half depth above
    // the ground.
    const float h = ctx.hipsHeight;
    const float rest = 0.15f * h;
    p.rootOffset = glm::vec3(0, -h * (1 - std::cos(a)) + rest * std::sin(a), -h * std::sin(a));
}

// Arms up in turn, hips swaying, knees bouncing on every beat.
void Dance(float t, const ClipContext& ctx, Pose& p) {
    const float s = Wave(t), beat = std::abs(Wave(t, 2));
    Rot(p, kUpperArmL, -150 + 30 * s, 0, -25 + 10 * s);
    Rot(p, kUpperArmR, -150 - 30 * s, 0, 25 + 10 * s);
    Rot(p, kLowerArmL, -35 + 25 * Wave(t, 2));
    Rot(p, kLowerArmR, -35 - 25 * Wave(t, 2));
    Rot(p, kHandL, 0, 0, -15 * s);
    Rot(p, kHandR, 0, 0, -15 * s);
    Rot(p, kHips, 0, 10 * s, -6 * s);
    Rot(p, kSpine, 4, 0, 10 * s);
    Rot(p, kChest, 0, 0, 4 * s);
    Rot(p, kNeck, 8 * Wave(t, 2), 0, -8 * s);
    Rot(p, kUpperLegL, -8 - 10 * beat, 0, -4);
    Rot(p, kUpperLegR, -8 - 10 * beat, 0, 4);
    Rot(p, kLowerLegL, 14 + 20 * beat);
    Rot(p, kLowerLegR, 14 + 20 * beat);
    Rot(p, kFootL, -6 - 10 * beat);
    Rot(p, kFootR, -6 - 10 * beat);
    GroundFeet(ctx, p);
    p.rootOffset.x += 0.05f * s;
}

const PoseClipRegistration kClips{
    {"punch", Punch, kAllJoints},
    {"punch_combo", PunchCombo, kAllJoints},
    {"drink", Drink, kAllJoints},
    {"hurt", Hurt, kAllJoints},
    {"death", Death, kAllJoints},
    {"dance", Dance, kAllJoints},
};

}  // namespace
