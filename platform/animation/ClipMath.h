#pragma once
// Helpers for writing pose clips. Angles are degrees about the parent joint's axes, which at
// rest are the model's: +x pitch swings a hanging limb backwards and leans the torso forwards;
// +z roll swings a hanging limb towards +x (the figure's right) and leans the torso to its left;
// +y yaw turns the figure's front towards its right.
#include <cmath>
#include <initializer_list>

#include "platform/animation/PoseClip.h"
#include "platform/core/MathUtil.h"

namespace tv::clips {

constexpr float kTau = 6.2831853f;

inline void Rot(Pose& p, HumanJoint j, float x, float y = 0.0f, float z = 0.0f) { p.rotation[j] = math::Euler(x, y, z); }
/// Rot with angles fixed in the clip's text: the rotation is made once, on first use.
template <auto X, auto Y = 0, auto Z = 0>
inline void Rot(Pose& p, HumanJoint j) {
    static const glm::quat q = math::Euler(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
    p.rotation[j] = q;
}

/// sin of `cycles` whole turns over the clip, so looping clips repeat seamlessly.
inline float Wave(float t, float cycles = 1.0f, float phase = 0.0f) { return std::sin(kTau * (cycles * t + phase)); }
inline float Cos(float t, float cycles = 1.0f, float phase = 0.0f) { return std::cos(kTau * (cycles * t + phase)); }

struct Key {
    float t, v;
};
/// The value at t of eased segments through the keys (held before the first and after the last).
inline float Keys(float t, std::initializer_list<Key> keys) {
    const Key* k = keys.begin();
    const std::size_t n = keys.size();
    if (t <= k[0].t) return k[0].v;
    for (std::size_t i = 1; i < n; ++i) {
        if (t < k[i].t) {
            float u = (t - k[i - 1].t) / (k[i].t - k[i - 1].t);
            u = u * u * (3.0f - 2.0f * u);
            return k[i - 1].v + (k[i].v - k[i - 1].v) * u;
        }
    }
    return k[n - 1].v;
}

/// 0 outside [t0, t1], rising to 1 in the middle: one blow, one hop.
inline float Bump(float t, float t0, float t1) {
    if (t <= t0 || t >= t1) return 0.0f;
    return std::sin(3.14159265f * (t - t0) / (t1 - t0));
}

/// Lowers (or raises) the hips so that the lower foot rests where it rests standing.
void GroundFeet(const ClipContext& ctx, Pose& p);

/// Arms hanging relaxed with a slight bend, the base of most standing clips.
void RelaxedArms(Pose& p, float swing = 0.0f);

}  // namespace tv::clips
