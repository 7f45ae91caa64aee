#include "player/Joystick.h"

#include "platform/input/Input.h"
#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(Joystick) {
    // Shown and settable for tests and bots that drive the player without touches.
    t.State("inputVector", &Joystick::inputVector);
}

float Joystick::Horizontal() const {
    if (inputVector.x != 0) return inputVector.x;
    return tv::Input::GetAxis("Horizontal");
}

float Joystick::Vertical() const {
    if (inputVector.z != 0) return inputVector.z;
    return tv::Input::GetAxis("Vertical");
}
