#pragma once
// An area of the map marked by three corner objects: x runs between the first and the second
// corner's x, z between the third and the first corner's z (the first corner has the smaller x).
// Random spots in it, and the two one-shot corrections that keep placed things apart. A corrected
// spot may still lie outside the area or near what it avoids: nothing is drawn again.
#include <glm/glm.hpp>

namespace tv {
class Object;
}

class PlayArea {
public:
    PlayArea(const glm::vec3& first, const glm::vec3& second, const glm::vec3& third);
    /// The area of the named children of `holder`; an error names a missing corner.
    static PlayArea FromCorners(const tv::Object& holder, const char* first, const char* second, const char* third);

    /// (x, z), each uniform between its bounds, bounds included; x is drawn first.
    glm::vec2 RandomSpot() const;
    /// Clearance from the player: an x within 20 of the player's x moves 30 up (then back into
    /// the area by 30 if it left it).
    float ClearOfPlayer(float x, float playerX) const;
    /// Spacing from the sibling placed before: a spot within 15 of it in both x and z moves 15
    /// up in x (then back into the area by 30 if it left it).
    float SpacedFrom(const glm::vec2& spot, const glm::vec3& previous) const;

    float minX() const { return first_.x; }
    float maxX() const { return second_.x; }

private:
    float BackInside(float x) const;

    glm::vec3 first_, second_, third_;
};
