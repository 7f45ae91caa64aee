#pragma once
// The bot's picture of the ground it walks: the ground's tiles (the gaps between them are holes),
// the scenery, the lamp houses, the safe house and the burning barrels, as a player sees them
// standing there. A walk that keeps meeting the same things plans its way round them on it.
#include <vector>

#include <glm/glm.hpp>

namespace app {

class BotBody;

/// Points to head for, one after the other, on open ground from `from` to `to` (the last is `to`);
/// empty when no way is found.
std::vector<glm::vec3> PlanWalk(BotBody& body, const glm::vec3& from, const glm::vec3& to);

}  // namespace app
