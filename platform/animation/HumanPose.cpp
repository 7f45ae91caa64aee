#include "platform/animation/HumanPose.h"

#include "platform/core/MathUtil.h"

namespace tv {
namespace {
constexpr std::array<std::string_view, kHumanJointCount> kNames = {
    "Hips",       "Spine",      "Chest",      "Neck",       "Head",   "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R",
    "LowerArm.R", "Hand.R",     "UpperLeg.L", "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
};
}  // namespace

std::string_view HumanJointName(HumanJoint j) { return j < kHumanJointCount ? kNames[j] : std::string_view(); }

HumanJoint HumanJointByName(std::string_view name) {
    for (int i = 0; i < kHumanJointCount; ++i) {
        if (kNames[i] == name) return static_cast<HumanJoint>(i);
    }
    return kHumanJointCount;
}

void BlendPose(const Pose& a, const Pose& b, float w, Pose& out) {
    if (w <= 0.0f) {
        out = a;
        return;
    }
    if (w >= 1.0f) {
        out = b;
        return;
    }
    for (int i = 0; i < kHumanJointCount; ++i) out.rotation[i] = math::Nlerp(a.rotation[i], b.rotation[i], w);
    out.rootOffset = a.rootOffset + (b.rootOffset - a.rootOffset) * w;
}

}  // namespace tv
