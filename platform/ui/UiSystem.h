#pragma once
// Lays out the canvases and turns touches into pointer events (PointerEvents.h), at the start of
// each frame right after the input system: button presses and joystick handlers run between
// frames, before any FixedUpdate or Update. Canvases register themselves while enabled.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"

namespace tv {

class Canvas;
struct PointerEventData;
struct Touch;

/// One laid-out element of a canvas; its pointer holds until objects are destroyed (lay out again).
struct UiElement {
    Object* object = nullptr;
    UiLayout layout;
};

/// A canvas with its elements in hierarchy order (the canvas object first).
struct UiCanvasLayout {
    Canvas* canvas = nullptr;
    std::size_t first = 0;  ///< index of its first element in UiFrame::elements
    std::size_t count = 0;
};

/// Every canvas in drawing order (the last one on top) and every active element.
struct UiFrame {
    std::vector<UiCanvasLayout> canvases;
    std::vector<UiElement> elements;
};

class UiSystem : public EngineSystem {
  public:
    int order() const override { return -90; }  // after InputSystem (−100)
    void BeginFrame() override;
    void EndFrame() override;
    void SceneChanged() override;

    /// True while the finger is held and went down on a raycast target of the UI (it stays
    /// true if it then slides off the element), so the game can tell touches on buttons and
    /// the joystick from camera drags. False for fingers that are not down.
    static bool IsPointerOverUi(int pointerId);

    /// Lays out every enabled screen canvas now. The frame's object pointers are valid until
    /// objects are created or destroyed: lay out again rather than keep it.
    const UiFrame& Layout();
    /// Lays out every enabled canvas in the world render mode now, each in its own canvas units
    /// (the renderer places them in the scene); valid like Layout's frame.
    const UiFrame& LayoutWorld();
    /// The topmost raycast target at a screen point (laid out now), or null.
    Object* Raycast(glm::vec2 screenPoint);
    /// The screen position of a held finger, when it is held.
    bool PointerPosition(int pointerId, glm::vec2* position) const;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

  private:
    struct Pointer {
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Handle<Object> press;  // got the down; receives the up
        Handle<Object> drag;   // receives drags
        bool overUi = false;
        bool ended = false;  // lifted this frame; forgotten at the next
    };
    void Down(const Touch& touch);
    void Move(Pointer& p, const Touch& touch);
    void Up(Pointer& p, const Touch& touch);
    /// The event a touch of pointer `p` sends, `over` the topmost target under it now.
    static PointerEventData EventFor(const Pointer& p, const Touch& touch, Object* over);
    void LayOut(UiFrame& frame, Object& o, const UiLayout& parent);
    void LayOutCanvas(UiFrame& frame, Canvas& canvas);
    Pointer* Find(int id);
    const Pointer* Find(int id) const;
    Object* RaycastLaidOut(glm::vec2 screenPoint) const;
    /// RaycastLaidOut over this frame's layout, made at its first use in BeginFrame.
    Object* RaycastFrame(glm::vec2 screenPoint);

    std::vector<Handle<Canvas>> canvases_;
    std::vector<Pointer> pointers_;
    UiFrame frame_;
    UiFrame world_;
    bool laidOut_ = false;  // frame_ holds this BeginFrame's layout
};

}  // namespace tv
