#pragma once
// The joints every figure shares and a pose of them: one local rotation per joint, relative to
// its parent, plus an offset of the root. Figures face +z with y up and their left at -x; a
// joint has no rest rotation, so the identity pose is the figure's rest pose (standing straight,
// arms hanging).
#include <array>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tv {

enum HumanJoint : std::uint8_t {
    kHips,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kUpperArmL,
    kLowerArmL,
    kHandL,
    kUpperArmR,
    kLowerArmR,
    kHandR,
    kUpperLegL,
    kLowerLegL,
    kFootL,
    kUpperLegR,
    kLowerLegR,
    kFootR,
    kHumanJointCount
};

/// The joint named as the figures' mesh files name them ("Hips", "UpperArm.L" …), or
/// kHumanJointCount when there is none.
HumanJoint HumanJointByName(std::string_view name);

struct Pose {
    std::array<glm::quat, kHumanJointCount> rotation;  ///< local, relative to the parent joint
    glm::vec3 rootOffset{0.0f};                          ///< metres added to the hips' rest position, model space

    Pose() { rotation.fill(glm::quat(1, 0, 0, 0)); }
};

}  // namespace tv
