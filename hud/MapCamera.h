#pragma once
// Keeps the minimap camera over the player: it takes its offset from the player (tag
// "PlayerHeadGo") once, when it starts, and holds it late in every frame. Its rotation is the
// scene's and never changes.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class MapCamera : public tv::Component {
    friend struct tv::TypeDescriber<MapCamera>;

public:
    void Start() override;
    void LateUpdate() override;

private:
    tv::Handle<tv::Object> PlayerTransform;  ///< the player, found at start
    glm::vec3 Difference{0.0f};              ///< the camera's offset from the player, metres
};
