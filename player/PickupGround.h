#pragma once
// Where a dropped pickup can be reached. A pickup is placed 4 m up and drops onto whatever is
// under it: on a lamp house's roof, a boulder, a tree top or inside the safe house the player
// never gets to it, and a replenishment box lying there is never replaced. The drawn spot is
// kept when its ground is open; otherwise the pickup goes to the nearest open spot round it.
// No random number is drawn, so the rest of the level's placement stays as it was.
#include <vector>

#include <glm/glm.hpp>

namespace tv {
class Object;
}

/// An x-z rectangle a pickup must not drop onto, metres.
struct Footprint {
    glm::vec2 min{0.0f}, max{0.0f};
};

namespace pickupground {

constexpr float kRadius = 0.8f;  ///< metres kept between a pickup's centre and a footprint
constexpr float kReach = 12.0f;  ///< metres searched round the drawn spot

/// Footprints of the solid colliders of `root` and its active descendants, one each; with
/// `hiddenToo`, of the inactive ones as well (what is hidden for a while comes back).
void AddEach(const tv::Object& root, std::vector<Footprint>& out, bool hiddenToo = false);
/// One footprint enclosing them all (a building and what lies between its walls).
void AddEnclosing(const tv::Object& root, std::vector<Footprint>& out);

/// True when a pickup at `spot` keeps kRadius clear of every footprint.
bool Open(const glm::vec2& spot, const std::vector<Footprint>& blockers);
/// `spot` when it is open; else the nearest open spot on rings 0.5 m apart round it (16
/// directions each, the first along +x) up to kReach; `spot` when none is open.
glm::vec2 NearestOpen(const glm::vec2& spot, const std::vector<Footprint>& blockers);

}  // namespace pickupground
