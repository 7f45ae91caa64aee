/*
 * Turns a pointer's down and up into a run of onClick and keeps the target graphic tinted to
 * match. pressedBy_ carries the state between calls: OnPointerDown stores the pointer's id,
 * OnPointerUp clears it and decides whether the lift counts, and isPressed and StateColor read it.
 * Click() sends an event of its own through the same two handlers.
 */
#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiSystem.h"

// Registered under the plain class name, as scene files write it.
using tv::Button;
TV_REGISTER_COMPONENT(Button) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClick", &Button::onClick);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Operation("Click", &Button::Click);
    t.Computed("pressed", [](const Button& b) { return b.isPressed(); });
}

namespace tv {
namespace {
constexpr int kClickPointer = -1;  // the press made by Click(), never a finger
}  // namespace

void Button::Click() {
    if (!isActiveAndEnabled()) {
        Log::Warning("click: button \"" + gameObject().path() + "\" is not active");
        return;
    }
    if (!interactable) {
        Log::Warning("click: button \"" + gameObject().path() + "\" is not interactable");
        return;
    }
    PointerEventData e;
    e.pointerId = kClickPointer;
    e.position = e.pressPosition = ui::LayoutOf(gameObject()).screen().center();
    e.pointerPress = &gameObject();
    e.pointerCurrentRaycast = &gameObject();
    // A finger may be holding the button: keep its press.
    int held = pressedBy_;
    // OnPointerDown ignores a second pointer while one is stored, so without this a held button
    // would swallow the click.
    pressedBy_ = kNoPointer;
    OnPointerDown(e);
    OnPointerUp(e);
    pressedBy_ = held;
}

bool Button::isPressed() const {
    if (pressedBy_ == kNoPointer) return false;
    // Click()'s press has no finger position to look up, so it counts as over the button.
    if (pressedBy_ == kClickPointer) return true;
    const UiSystem* system = Engine::Current().FindSystem<UiSystem>();
    glm::vec2 at;
    return system && system->PointerPosition(pressedBy_, &at) && ui::LayoutOf(gameObject()).screen().Contains(at);
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (!interactable || pressedBy_ != kNoPointer) return;
    pressedBy_ = e.pointerId;
}

void Button::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pressedBy_) return;
    // Cleared before onClick runs, so a handler already sees the button released.
    pressedBy_ = kNoPointer;
    if (!interactable || !isActiveAndEnabled()) return;
    // Lifting over the button (or anything on it) presses it; lifting elsewhere cancels.
    Object* over = e.pointerCurrentRaycast.get();
    if (over && over->transform().IsChildOf(transform())) onClick.Invoke();
}

void Button::OnDisable() {
    pressedBy_ = kNoPointer;
    if (Graphic* g = Target()) g->SetTint(glm::vec4(1.0f));
}

void Button::LateUpdate() {
    if (Graphic* g = Target()) g->SetTint(StateColor());
}

// A named targetGraphic wins; after that the cached handle saves a component search until it turns
// empty.
Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    if (Graphic* g = ownGraphic_.get()) return g;
    Graphic* g = GetComponent<Graphic>();
    ownGraphic_ = g;
    return g;
}

glm::vec4 Button::StateColor() const {
    // Tested first, so a button made non-interactable while held shows the disabled colour.
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

}  // namespace tv
