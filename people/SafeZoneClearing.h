#pragma once
// On the safe house: keeps its ground and the way in through its gate clear. The house appears
// at a random spot of the map, where a boulder, a tree or a bush of the scenery may stand; the
// walk in goes straight from waypoint to waypoint, and a rock in the way would hold the player
// and the people for good. While the house stands somewhere, the scenery (tag "Obstacles")
// inside the rectangle below is hidden, and so is a lamp house (tag "LampHouse") whose walls
// reach into it; when the house moves on, or the lamp houses are placed again, they come back
// (and what stands in the way then goes). The lamp houses all go when the walk in begins.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class SafeZoneClearing : public tv::Component {
    friend struct tv::TypeDescriber<SafeZoneClearing>;

  public:
    float HalfWidth = 6;  ///< scene: metres kept clear either side of the house's axis
    float Front = 17;     ///< scene: metres kept clear ahead of the house's centre (the gate's side)
    float Back = 6;       ///< scene: metres kept clear behind it

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Lamp {
        tv::Handle<tv::Object> object;
        glm::vec3 at{0.0f};  ///< where it stood when the house last cleared
    };
    std::vector<tv::Handle<tv::Object>> hidden_;  ///< the scenery and lamp houses this house hid
    std::vector<Lamp> lamps_;                     ///< every lamp house seen when the house last cleared
    glm::vec3 clearedAt_{0.0f};                   ///< the house's position when it last cleared
    glm::quat clearedFacing_{1.0f, 0.0f, 0.0f, 0.0f};
    bool cleared_ = false;

    void Restore();
    void Clear();
    bool LampHousesMoved() const;
    /// Whether a point, grown by `reach` metres, lies in the rectangle kept clear.
    bool InTheWay(const glm::vec3& point, float reach) const;
};
