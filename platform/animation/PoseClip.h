#pragma once
// Procedural pose clips: each is a function of normalised time (0 at the start, 1 at the end;
// looping clips repeat seamlessly) that poses the shared human joints. Controller states name
// their clip; the figure's proportions come in through the ClipContext.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/animation/HumanPose.h"
#include "platform/animation/Skeleton.h"

namespace tv {

/// Writes the joints the clip drives into `out` (the others are left alone).
using PoseClipFn = void (*)(float t, const ClipContext& ctx, Pose& out);

struct PoseClip {
    std::string_view name;
    PoseClipFn pose;
    std::uint32_t joints;  ///< bit per HumanJoint that the clip drives
};

constexpr std::uint32_t kAllJoints = (1u << kHumanJointCount) - 1;
constexpr std::uint32_t JointBit(HumanJoint j) { return 1u << j; }
constexpr std::uint32_t kLeftArm = JointBit(kUpperArmL) | JointBit(kLowerArmL) | JointBit(kHandL);
constexpr std::uint32_t kRightArm = JointBit(kUpperArmR) | JointBit(kLowerArmR) | JointBit(kHandR);

/// The clip with this name, or null.
const PoseClip* FindPoseClip(std::string_view name);
/// Every clip, in a fixed order.
const std::vector<PoseClip>& PoseClips();

// The clip families, each defined in its own file.
namespace clips {
void AddLocomotion(std::vector<PoseClip>& out);  // idle, walk, run, jump, fall
void AddActions(std::vector<PoseClip>& out);     // punches, drink, hurt, death, dance, cower, call
void AddWeapons(std::vector<PoseClip>& out);     // arm poses with the guns
void AddZombie(std::vector<PoseClip>& out);      // zombie gaits, scream, swipe, spawn leap
}  // namespace clips

}  // namespace tv
