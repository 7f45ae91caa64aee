#pragma once
// A minimap marker, a child of the object it marks. Late in every frame it sits over its parent
// when that is within 10 units of the player; farther away it sits toward the parent at most 25
// units from the player (the limit counts the height difference too), so far targets stay in
// the minimap's view. It keeps the height it started at.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class MapNaviagationScript : public tv::Component {
    friend struct tv::TypeDescriber<MapNaviagationScript>;

public:
    float YPostion = 0;  ///< the marker's height, metres; taken from its own position at start

    void Start() override;
    void LateUpdate() override;

private:
    tv::Handle<tv::Object> PlayerTransform;  ///< the player, found at start
    glm::vec3 DifferencePostion{0.0f};       ///< the marked object's offset from the player, while far
    glm::vec3 ClampPosition{0.0f};           ///< the marker's limited position, while far
};
