#pragma once
// Turns a pickup's model about the world's vertical and bobs it gently, so a player notices it
// on the map. Counts game time: it stands still while the game is paused.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

class PickupSpin : public tv::Component {
    friend struct tv::TypeDescriber<PickupSpin>;

  public:
    float DegreesPerSecond = 90;  ///< scene: turn about the world's vertical
    float BobHeight = 0.25f;      ///< scene: metres the model rises above its rest at the top of a bob
    float BobSeconds = 1.6f;      ///< scene: one bob up and down

    void Start() override;
    void Update() override;

  private:
    glm::vec3 restPosition_{0.0f};                    ///< local position at start
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};  ///< local rotation at start
    double time_ = 0;                                 ///< game seconds since start
};
