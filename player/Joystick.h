#pragma once
// The on-screen joystick: on the background image of the HUD, with the knob as its first child.
// A finger that goes down or drags on it deflects it by its offset from the background's pivot,
// full deflection at a third of the background's width (sideways) or height (up and down); the
// knob follows, at most a third of the width from its anchor. When the finger lifts the stick
// springs back and the player stops. Where it is untouched, the engine's named axes (keyboard,
// game pad) stand in.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/PointerEvents.h"

namespace tv {
class Image;
}

class Joystick : public tv::Component, public tv::PointerDownHandler, public tv::DragHandler, public tv::PointerUpHandler {
    friend struct tv::TypeDescriber<Joystick>;

public:
    /// The deflection to the right, or the axis "Horizontal" while it is 0.
    float Horizontal() const;
    /// The deflection upward, or the axis "Vertical" while it is 0.
    float Vertical() const;

    void Start() override;
    void OnPointerDown(const tv::PointerEventData& eventData) override;
    void OnDrag(const tv::PointerEventData& eventData) override;
    void OnPointerUp(const tv::PointerEventData& eventData) override;

private:
    tv::Handle<tv::Image> bgImage;      ///< the background on this object, found at start
    tv::Handle<tv::Image> joystickImg;  ///< the knob, on the first child, found at start
    glm::vec3 inputVector{0.0f};        ///< x to the right, z upward, y 0; length at most 1
};
