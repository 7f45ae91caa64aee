#pragma once
// Touches on the UI, delivered by the UiSystem at the start of a frame. A touch that begins goes
// to the topmost raycast target under it; from that object up through its parents, the first
// one with an enabled PointerDownHandler gets the down (a PointerUpHandler alone also takes the
// press), the first with a DragHandler gets the drags. Drags and the up then go to those same
// objects wherever the finger moves, until it lifts. Components receive them by also deriving
// from these interfaces:
//
//   class Joystick : public tv::Component, public tv::PointerDownHandler, public tv::DragHandler,
//                    public tv::PointerUpHandler { ... };
#include <glm/glm.hpp>

#include "platform/core/Handle.h"

namespace tv {

class Camera;
class Object;

struct PointerEventData {
    int pointerId = 0;                   ///< the touch's finger id (0 is the mouse in a window)
    glm::vec2 position{0.0f};            ///< pixels, origin bottom left
    glm::vec2 delta{0.0f};               ///< pixels moved since the previous frame
    glm::vec2 pressPosition{0.0f};       ///< where the touch began
    const Camera* pressEventCamera = nullptr;  ///< null: overlay canvases need none
    Handle<Object> pointerPress;         ///< the object that got the down (null: none)
    Handle<Object> pointerCurrentRaycast;  ///< topmost raycast target under the pointer now (null: none)
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// Every frame the finger moved while held, also outside the element.
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    /// When the finger lifts (or the touch is cancelled), wherever it is.
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace tv
