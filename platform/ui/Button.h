#pragma once
// A pressable element. A touch that goes down on the button and comes up over it (over its
// object or a child) runs onClick; lifting elsewhere cancels the press. While pressed with the
// finger over it, and while not interactable, the target graphic (the Graphic on the button's
// object unless another is named) takes the pressed or disabled tint. The `click` automation
// command and code call Click(), which acts as a touch down and up on the button.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace tv {

class Button : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    UiEvent onClick;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Handle<Graphic> targetGraphic;  ///< tinted; empty: the Graphic on this object

    /// A touch down and up on the button: runs onClick when it is active and interactable.
    void Click();
    /// Held down by a finger that is over the button now.
    bool isPressed() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static constexpr int kNoPointer = -1000;
    Graphic* Target() const;
    glm::vec4 StateColor() const;

    int pressedBy_ = kNoPointer;  // the finger holding the button down
    // The first Graphic on this object when last looked up: components are only ever added
    // after it, so while it lives it is still the first.
    mutable Handle<Graphic> ownGraphic_;
};

}  // namespace tv
