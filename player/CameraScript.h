#pragma once
// The follow camera of the play scene: it orbits the target `LookAt` (a point on the player) at
// `distance`, looks at it, and turns when a finger drags on the right-hand part of the screen
// (the left-hand part belongs to the joystick). Every drag counts from the angles it began
// with and adds a fixed 4 degrees to both. While the player falls the camera holds its place and
// only keeps watching the target. Runs late in the frame, after every per-frame update.
//
// `yAngle` is the elevation of the camera above the target: 50 puts it high behind the player
// looking down, −25 low, looking up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class CameraScript final : public tv::Component {
    friend struct tv::TypeDescriber<CameraScript>;

public:
    float xAngle = 0;                 ///< orbit angle about the vertical axis, degrees; 0 at start
    float yAngle = 50;                ///< elevation above the target, degrees, −25 to 50; 50 at start
    tv::Handle<tv::Object> LookAt;    ///< the target point that the camera orbits and looks at
    float distance = 10;              ///< metres behind the target; the player controller zooms it

    /// Screen x (pixels) right of which touches turn the camera: width / 2.3.
    static float DragBoundary();

    void Start() override;
    void LateUpdate() override;

private:
    /// True while the player (tag "PlayerHeadGo") is falling.
    static bool PlayerFalling();

    glm::vec3 FirstPoint{0.0f};       ///< screen position where the current drag began (z 0)
    glm::vec3 SecondPoint{0.0f};      ///< latest screen position of that drag (z 0)
    float xAngleTemp = 0;             ///< xAngle when the current drag began
    float yAngleTemp = 0;             ///< yAngle when the current drag began
    glm::vec3 dir{0.0f};              ///< offset of the camera from the target before rotation
    glm::vec3 postion{0.0f};          ///< the computed camera position
    glm::quat rotation{1, 0, 0, 0};   ///< the orbit rotation
};
