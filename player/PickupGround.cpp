/*
 * Finds ground where a pickup can drop without landing on something solid. Callers collect x-z
 * footprints with the two `Add` functions, which append to the same list, then pass the list to
 * `NearestOpen`, which tries the spot itself and then widening rings round it.
 */
#include "player/PickupGround.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace pickupground {

namespace {

constexpr int kDirections = 16;
constexpr float kRingStep = 0.5f;

// `hiddenToo` waives only the check for an active object; triggers and disabled colliders never
// block.
bool Solid(const tv::Collider& c, bool hiddenToo = false) {
    return !c.isTrigger && c.enabled() && (hiddenToo || c.gameObject().activeInHierarchy());
}

// World z goes into the y of the 2D vectors. The bounds are axis-aligned, so a rotated collider
// blocks more than its real outline.
Footprint Of(const tv::Collider& c) {
    const tv::Bounds b = c.bounds();
    return {{b.min().x, b.min().z}, {b.max().x, b.max().z}};
}

}  // namespace

void AddEach(const tv::Object& root, std::vector<Footprint>& out, bool hiddenToo) {
    for (const tv::Collider* c : root.GetComponentsInChildren<tv::Collider>(hiddenToo)) {
        if (Solid(*c, hiddenToo)) out.push_back(Of(*c));
    }
}

void AddEnclosing(const tv::Object& root, std::vector<Footprint>& out) {
    bool any = false;
    Footprint all;
    for (const tv::Collider* c : root.GetComponentsInChildren<tv::Collider>()) {
        if (!Solid(*c)) continue;
        const Footprint f = Of(*c);
        all.min = any ? glm::min(all.min, f.min) : f.min;
        all.max = any ? glm::max(all.max, f.max) : f.max;
        // Without a solid collider nothing is appended; a default footprint would block the ground
        // round the origin.
        any = true;
    }
    if (any) out.push_back(all);
}

bool Open(const glm::vec2& spot, const std::vector<Footprint>& blockers) {
    for (const Footprint& f : blockers) {
        // The comparisons are strict: a spot exactly `kRadius` from an edge is open.
        if (spot.x > f.min.x - kRadius && spot.x < f.max.x + kRadius && spot.y > f.min.y - kRadius &&
            spot.y < f.max.y + kRadius)
            return false;
    }
    return true;
}

glm::vec2 NearestOpen(const glm::vec2& spot, const std::vector<Footprint>& blockers) {
    if (Open(spot, blockers)) return spot;
    // The small tolerance keeps rounding in the summed radius from dropping the last ring: 24
    // rings, at most 384 candidates.
    for (float r = kRingStep; r <= kReach + 1e-4f; r += kRingStep) {
        for (int i = 0; i < kDirections; ++i) {
            const float a = 6.28318531f * static_cast<float>(i) / kDirections;
            const glm::vec2 candidate = spot + r * glm::vec2(std::cos(a), std::sin(a));
            if (Open(candidate, blockers)) return candidate;
        }
    }
    return spot;
}

}  // namespace pickupground
