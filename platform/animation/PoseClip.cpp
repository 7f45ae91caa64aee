#include "platform/animation/PoseClip.h"

#include <algorithm>

#include "platform/animation/ClipMath.h"

namespace tv {

const std::vector<PoseClip>& PoseClips() {
    static const std::vector<PoseClip> all = [] {
        std::vector<PoseClip> v;
        clips::AddLocomotion(v);
        clips::AddActions(v);
        clips::AddWeapons(v);
        clips::AddZombie(v);
        return v;
    }();
    return all;
}

const PoseClip* FindPoseClip(std::string_view name) {
    for (const PoseClip& c : PoseClips()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

namespace clips {

void GroundFeet(const ClipContext& ctx, Pose& p) {
    const glm::quat hips = p.rotation[kHips];
    auto reach = [&](HumanJoint upper, HumanJoint lower) {
        const glm::quat thigh = hips * p.rotation[upper];
        const glm::quat shin = thigh * p.rotation[lower];
        const glm::vec3 ankle = thigh * glm::vec3(0, -ctx.upperLeg, 0) + shin * glm::vec3(0, -ctx.lowerLeg, 0);
        return -ankle.y;
    };
    const float lowest = std::max(reach(kUpperLegL, kLowerLegL), reach(kUpperLegR, kLowerLegR));
    p.rootOffset.y += lowest - (ctx.upperLeg + ctx.lowerLeg);
}

void RelaxedArms(Pose& p, float swing) {
    Rot(p, kUpperArmL, swing, 0, -5);
    Rot(p, kUpperArmR, -swing, 0, 5);
    Rot(p, kLowerArmL, -12);
    Rot(p, kLowerArmR, -12);
}

}  // namespace clips
}  // namespace tv
