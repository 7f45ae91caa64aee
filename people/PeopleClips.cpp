// A trapped person cowering, and calling for help.
#include "platform/animation/ClipMath.h"

namespace {

using namespace tv;
using namespace tv::clips;

// Crouched low, arms over the head, trembling.
void Cower(float t, const ClipContext& ctx, Pose& p) {
    const float q = Wave(t, 6);
    Rot(p, kSpine, 32 + 2 * q);
    Rot<16>(p, kChest);
    Rot<22>(p, kNeck);
    Rot(p, kUpperArmL, -148 + 3 * q, 0, 22);
    Rot(p, kUpperArmR, -148 - 3 * q, 0, -22);
    Rot<-105>(p, kLowerArmL);
    Rot<-105>(p, kLowerArmR);
    Rot<-82, 0, -8>(p, kUpperLegL);
    Rot<-82, 0, 8>(p, kUpperLegR);
    Rot<122>(p, kLowerLegL);
    Rot<122>(p, kLowerLegR);
    Rot<-40>(p, kFootL);
    Rot<-40>(p, kFootR);
    GroundFeet(ctx, p);
}

// Waving both arms overhead for help, bobbing on the toes.
void Call(float t, const ClipContext& ctx, Pose& p) {
    const float s = Wave(t, 2);
    Rot(p, kUpperArmL, -160, 0, -28 + 22 * s);
    Rot(p, kUpperArmR, -160, 0, 28 + 22 * s);
    Rot(p, kLowerArmL, -18 - 10 * s);
    Rot(p, kLowerArmR, -18 + 10 * s);
    Rot(p, kSpine, -4, 0, 3 * s);
    Rot(p, kNeck, -14, 10 * Wave(t));
    Rot(p, kLowerLegL, 6 + 6 * std::abs(s));
    Rot(p, kLowerLegR, 6 + 6 * std::abs(s));
    GroundFeet(ctx, p);
}

const PoseClipRegistration kClips{
    {"cower", Cower, kAllJoints},
    {"call", Call, kAllJoints},
};

}  // namespace
