#include "platform/animation/HumanPose.h"

namespace tv {
namespace {
constexpr std::array<std::string_view, kHumanJointCount> kNames = {
    "Hips",       "Spine",      "Chest",      "Neck",       "Head",   "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R",
    "LowerArm.R", "Hand.R",     "UpperLeg.L", "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R",
};
}  // namespace

HumanJoint HumanJointByName(std::string_view name) {
    for (int i = 0; i < kHumanJointCount; ++i) {
        if (kNames[i] == name) return static_cast<HumanJoint>(i);
    }
    return kHumanJointCount;
}

}  // namespace tv
