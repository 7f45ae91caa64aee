#pragma once
// Procedural pose clips: each is a function of normalised time (0 at the start, 1 at the end;
// looping clips repeat seamlessly) that poses the shared human joints. Controller states name
// their clip; the figure's proportions come in through the ClipContext. The engine has the
// human locomotion; a game registers its own clips (ClipMath.h has the helpers for writing one).
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>

#include "platform/animation/HumanPose.h"
#include "platform/animation/Skeleton.h"

namespace tv {

/// Writes the joints the clip drives into `out` (the others are left alone).
using PoseClipFn = void (*)(float t, const ClipContext& ctx, Pose& out);

struct PoseClip {
    std::string_view name;  ///< a literal: the registry keeps the view
    PoseClipFn pose;
    std::uint32_t joints;  ///< bit per HumanJoint that the clip drives
};

constexpr std::uint32_t kAllJoints = (1u << kHumanJointCount) - 1;
constexpr std::uint32_t JointBit(HumanJoint j) { return 1u << j; }
constexpr std::uint32_t kLeftArm = JointBit(kUpperArmL) | JointBit(kLowerArmL) | JointBit(kHandL);
constexpr std::uint32_t kRightArm = JointBit(kUpperArmR) | JointBit(kLowerArmR) | JointBit(kHandR);

/// The clip with this name, or null.
const PoseClip* FindPoseClip(std::string_view name);
/// Every clip: the engine's human locomotion first, then the registered ones in the order they
/// came. Addresses stay valid for the process's life (controllers keep them).
const std::deque<PoseClip>& PoseClips();
/// Adds clips that controllers can name; a clip whose name is taken replaces that one in place.
/// The game registers its own from static initialisers, before any controller loads.
void RegisterPoseClips(std::initializer_list<PoseClip> clips);
/// Registers clips from a static initialiser: `const tv::PoseClipRegistration kClips{{…}, {…}};`
struct PoseClipRegistration {
    PoseClipRegistration(std::initializer_list<PoseClip> clips) { RegisterPoseClips(clips); }
};

namespace clips {
void AddLocomotion(std::deque<PoseClip>& out);  // idle, walk, run, jump, fall
}  // namespace clips

}  // namespace tv
