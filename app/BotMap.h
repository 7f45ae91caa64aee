#pragma once
// The bot's picture of the ground it walks: the ground's tiles (the gaps between them are holes),
// the scenery, the lamp houses, the safe house and the burning barrels, as a player sees them
// standing there. A walk that keeps meeting the same things plans its way round them on it.
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace app {

class BotBody;

/// Points to head for, one after the other, on open ground from `from` to `to` (the last is `to`);
/// empty when no way is found.
std::vector<glm::vec3> PlanWalk(BotBody& body, const glm::vec3& from, const glm::vec3& to);

/// A zombie shut in the safe house (a spawner may make one there) runs at the player straight into
/// its walls and never comes out: where to head for next on the way to the doorway, so that its way
/// out is open and the aim meets it. First out of the gate's volume (it turns the player back while
/// the people are frightened), then before the doorway, then into it. Empty when the zombie stands
/// outside the house or the player inside it. `house` and `turn` are the safe zone's position and
/// rotation (its door looks along its +z).
std::optional<glm::vec3> TowardsTheDoorway(const glm::vec3& house, const glm::quat& turn, const glm::vec3& me,
                                           const glm::vec3& zombie);

}  // namespace app
