#pragma once
// The rectangle of a UI element inside its parent's rectangle, in canvas units (the canvas's
// reference resolution, 1280 × 720). The anchors are fractions of the parent's rectangle; with
// both anchors at one point the element has a fixed size, with them apart it stretches by the
// parent's size plus sizeDelta. anchoredPosition places the pivot relative to the anchors' point
// for that pivot. Scale comes from the object's Transform local scale (x, y), about the pivot;
// its local position and rotation are not used.
//
// Scene files write it with the object-level shorthand "rect":
//   "rect": { "anchor": [0.5, 0.3], "size": [320, 96], "anchoredPosition": [0, -20] }
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace tv {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};        ///< fraction of the parent's rectangle, (0, 0) bottom left
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};            ///< fraction of the own rectangle
    glm::vec2 anchoredPosition{0.0f};       ///< canvas units, from the anchors' point to the pivot
    glm::vec2 sizeDelta{100.0f, 100.0f};    ///< canvas units: the size, less the anchors' span

    /// Both anchors at one point (reads as anchorMin).
    glm::vec2 anchor() const { return anchorMin; }
    void SetAnchor(const glm::vec2& a) { anchorMin = anchorMax = a; }
    glm::vec2 size() const { return sizeDelta; }
    void SetSize(const glm::vec2& s) { sizeDelta = s; }

    /// Where the element lies now, computed from its ancestors (costs the depth of the tree).
    UiLayout ComputeLayout() const;
    /// The rectangle in local units with the pivot at the origin.
    UiRect rect() const { return ComputeLayout().local; }
    /// The rectangle on the screen, pixels, origin bottom left.
    UiRect screenRect() const { return ComputeLayout().screen(); }
};

namespace ui {
/// The layout of any object: under a canvas by its RectTransform (or filling its parent without
/// one); a canvas covers the screen; an object under no canvas is placed in the screen at scale 1.
UiLayout LayoutOf(const Object& object);
}  // namespace ui

}  // namespace tv
