/*
 * Holds the process-wide table of named pose clips and two helpers for writing poses. The table is
 * built on the first call that needs it, with the locomotion clips put in first, so a static
 * initialiser in another file can register clips whatever the initialisation order. Lookup and
 * registration both scan it by name.
 */
#include "platform/animation/PoseClip.h"

#include <algorithm>

#include "platform/animation/ClipMath.h"

namespace tv {

namespace {
std::deque<PoseClip>& Registry() {
    // A deque, because push_back leaves the addresses of existing elements valid and FindPoseClip
    // hands those out.
    static std::deque<PoseClip> all = [] {
        std::deque<PoseClip> d;
        clips::AddLocomotion(d);
        return d;
    }();
    return all;
}
}  // namespace

const std::deque<PoseClip>& PoseClips() { return Registry(); }

void RegisterPoseClips(std::initializer_list<PoseClip> clips) {
    std::deque<PoseClip>& all = Registry();
    for (const PoseClip& c : clips) {
        auto it = std::find_if(all.begin(), all.end(), [&](const PoseClip& x) { return x.name == c.name; });
        // Overwriting in place means pointers already held to this entry see the new clip.
        if (it != all.end()) {
            *it = c;
        } else {
            all.push_back(c);
        }
    }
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
    // The larger depth belongs to the lower ankle, which decides the height. With the default legs
    // the rest depth is 0.05 + 0.4 + 0.42 = 0.87; a crouch with a posed depth of 0.80 moves the
    // root by -0.07. The shift is added to the offset already there, so a second call on the same
    // pose would apply it twice.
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
