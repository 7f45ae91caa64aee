#pragma once
// The on-screen joystick (the background image; the knob is its first child). Its deflection
// feeds the player controller; where it is untouched, the engine's named axes (keyboard, game
// pad) stand in. The pointer handlers that move the knob come with the HUD's own work.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {
class Image;
}

class Joystick : public tv::Component {
    friend struct tv::TypeDescriber<Joystick>;

public:
    /// The deflection to the right, or the axis "Horizontal" while it is 0.
    float Horizontal() const;
    /// The deflection upward, or the axis "Vertical" while it is 0.
    float Vertical() const;

private:
    tv::Handle<tv::Image> bgImage;      ///< the background on this object, found at start
    tv::Handle<tv::Image> joystickImg;  ///< the knob, found at start
    glm::vec3 inputVector{0.0f};        ///< x to the right, z upward, y 0; length at most 1
};
