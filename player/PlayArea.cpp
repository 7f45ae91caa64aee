/*
 * Draws random map spots between corner objects and nudges them away from the player or a sibling.
 * The corrections change x only, and both end in `BackInside`, which makes a single shift of 30.
 */
#include "player/PlayArea.h"

#include <stdexcept>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Random.h"

PlayArea::PlayArea(const glm::vec3& first, const glm::vec3& second, const glm::vec3& third)
    : first_(first), second_(second), third_(third) {}

PlayArea PlayArea::FromCorners(const tv::Object& holder, const char* first, const char* second, const char* third) {
    // Takes the corner's world position, so the holder may itself be moved.
    auto corner = [&](const char* name) {
        tv::Transform* t = holder.transform().Find(name);
        if (!t) throw std::runtime_error("\"" + holder.path() + "\" has no corner child \"" + name + "\"");
        return t->position();
    };
    return PlayArea(corner(first), corner(second), corner(third));
}

glm::vec2 PlayArea::RandomSpot() const {
    const float x = tv::Random::Range(first_.x, second_.x);
    const float z = tv::Random::Range(third_.z, first_.z);
    return {x, z};
}

// With x from 0 to 100, 110 becomes 80.
float PlayArea::BackInside(float x) const {
    if (x < first_.x) return x + 30;
    if (x > second_.x) return x - 30;
    return x;
}

float PlayArea::ClearOfPlayer(float x, float playerX) const {
    const float dx = playerX - x;
    if (dx < -20 || dx > 20) return x;
    return BackInside(x + 30);
}

float PlayArea::SpacedFrom(const glm::vec2& spot, const glm::vec3& previous) const {
    const float dx = previous.x - spot.x;
    const float dz = previous.z - spot.y;
    // Being far enough away in one direction is enough. A difference of exactly 15 still counts as
    // close.
    if (dx < -15 || dx > 15 || dz < -15 || dz > 15) return spot.x;
    return BackInside(spot.x + 15);
}
