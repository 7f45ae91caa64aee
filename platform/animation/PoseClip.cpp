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
    // How far below the hips each ankle hangs, posed and at rest.
    auto depth = [&](const ClipContext::Leg& leg, HumanJoint upper, bool posed) {
        if (!posed) return -(leg.hip + leg.thigh + leg.shin).y;
        const glm::quat thigh = hips * p.rotation[upper];
        const glm::quat shin = thigh * p.rotation[upper + 1];
        return -(hips * leg.hip + thigh * leg.thigh + shin * leg.shin).y;
    };
    const float posed = std::max(depth(ctx.left, kUpperLegL, true), depth(ctx.right, kUpperLegR, true));
    const float rest = std::max(depth(ctx.left, kUpperLegL, false), depth(ctx.right, kUpperLegR, false));
    p.rootOffset.y += posed - rest;
}

void RelaxedArms(Pose& p, float swing) {
    Rot(p, kUpperArmL, swing, 0, -5);
    Rot(p, kUpperArmR, -swing, 0, 5);
    Rot(p, kLowerArmL, -12);
    Rot(p, kLowerArmR, -12);
}

}  // namespace clips
}  // namespace tv
