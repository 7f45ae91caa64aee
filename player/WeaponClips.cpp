// Arm poses with the guns, for an upper layer over the legs' gait: they drive the arms only.
#include "platform/animation/ClipMath.h"

namespace {

using namespace tv;
using namespace tv::clips;

// Pistol held low and forward in the right hand.
void PistolHold(float t, const ClipContext&, Pose& p) {
    const float b = Wave(t);
    Rot(p, kUpperArmR, -38 + 1.5f * b, 0, -4);
    Rot<-42>(p, kLowerArmR);
    Rot<10>(p, kHandR);
}

// Both hands on the pistol, arms out level at the target.
void PistolAim(float t, const ClipContext&, Pose& p) {
    const float b = Wave(t);
    Rot(p, kUpperArmR, -86 + 1.0f * b, 0, -14);
    Rot<-6>(p, kLowerArmR);
    Rot<0>(p, kHandR);
    Rot(p, kUpperArmL, -80 + 1.0f * b, 0, 34);
    Rot<-28>(p, kLowerArmL);
    Rot<0, 0, 10>(p, kHandL);
}

// Shotgun across the body at the hip.
void RifleHold(float t, const ClipContext&, Pose& p) {
    const float b = Wave(t);
    Rot(p, kUpperArmR, -22 + 1.5f * b, 0, 8);
    Rot<-78>(p, kLowerArmR);
    Rot<0>(p, kHandR);
    Rot(p, kUpperArmL, -52 + 1.5f * b, 0, 26);
    Rot<-62>(p, kLowerArmL);
    Rot<0>(p, kHandL);
}

// Shotgun at the shoulder: right elbow out, left arm along the barrel.
void RifleAim(float t, const ClipContext&, Pose& p) {
    const float b = Wave(t);
    Rot(p, kUpperArmR, -70 + 1.0f * b, 0, 30);
    Rot<-88>(p, kLowerArmR);
    Rot<0>(p, kHandR);
    Rot(p, kUpperArmL, -84 + 1.0f * b, 0, 30);
    Rot<-22>(p, kLowerArmL);
    Rot<0>(p, kHandL);
}

const PoseClipRegistration kClips{
    {"pistol_hold", PistolHold, kRightArm},
    {"pistol_aim", PistolAim, kLeftArm | kRightArm},
    {"rifle_hold", RifleHold, kLeftArm | kRightArm},
    {"rifle_aim", RifleAim, kLeftArm | kRightArm},
};

}  // namespace
