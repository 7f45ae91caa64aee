/*
 * Turns off collisions between the listed pairs of layers on waking and turns them on again on
 * destruction. The matrix is shared through Physics, so Awake records the pairs it changed itself
 * and OnDestroy undoes just those, leaving pairs that were already apart as they were.
 */
#include "platform/physics/LayerCollisions.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/Fields.h"

using tv::LayerCollisions;

TV_REGISTER_COMPONENT(LayerCollisions) {
    t.Field("ignore", &LayerCollisions::ignore);
}

namespace tv {

void LayerCollisions::Awake() {
    if (ignore.size() % 2 != 0) {
        Log::Error("LayerCollisions on \"" + gameObject().path() + "\": \"ignore\" holds pairs of layers, " +
                   std::to_string(ignore.size()) + " numbers given; the last is left out");
    }
    // An unpaired last number is not reached: {3, 5, 7} sets 3 and 5 apart and leaves out 7.
    for (std::size_t i = 0; i + 1 < ignore.size(); i += 2) {
        const int a = ignore[i], b = ignore[i + 1];
        if (a < 0 || a > 31 || b < 0 || b > 31) {
            Log::Error("LayerCollisions on \"" + gameObject().path() + "\": layers are 0 to 31, not " +
                       std::to_string(a) + " and " + std::to_string(b));
            continue;
        }
        if (Physics::GetIgnoreLayerCollision(a, b)) continue;  // already apart: not ours to restore
        // A pair listed twice is recorded once, since the check above then finds it already apart.
        Physics::IgnoreLayerCollision(a, b, true);
        applied_.push_back(a);
        applied_.push_back(b);
    }
}

void LayerCollisions::OnDestroy() {
    for (std::size_t i = 0; i + 1 < applied_.size(); i += 2) {
        Physics::IgnoreLayerCollision(applied_[i], applied_[i + 1], false);
    }
    applied_.clear();
}

}  // namespace tv
