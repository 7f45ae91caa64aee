#pragma once
// Rectangle layout of the UI in screen pixels (origin bottom left). A canvas covers the screen;
// every element below it is placed in its parent's rectangle by its RectTransform (anchors,
// pivot, anchored position, size, local scale). An object without a RectTransform under a
// canvas fills its parent's rectangle.
#include <glm/glm.hpp>

namespace tv {

class RectTransform;

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// Edges included, so adjacent buttons share their border pixels' owner by draw order.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// Where an element lies on the screen.
struct UiLayout {
    glm::vec2 pivot{0.0f};  ///< the pivot's screen position, pixels
    glm::vec2 scale{1.0f};  ///< screen pixels per local unit (canvas scale × local scales)
    UiRect local;           ///< the rectangle in local units, the pivot at the origin

    /// The rectangle on the screen (min below and left of max, also for negative scales).
    UiRect screen() const {
        glm::vec2 a = pivot + local.min * scale, b = pivot + local.max * scale;
        return {glm::min(a, b), glm::max(a, b)};
    }
    /// A screen point in local units, the pivot at the origin (scale must not be zero).
    glm::vec2 ToLocal(glm::vec2 screenPoint) const { return (screenPoint - pivot) / scale; }
    glm::vec2 ToScreen(glm::vec2 localPoint) const { return pivot + localPoint * scale; }
};

namespace ui {
/// The whole screen as a canvas sees it: `scaleFactor` pixels per canvas unit, pivot centred.
UiLayout ScreenLayout(float screenWidth, float screenHeight, float scaleFactor);
/// Places a child in its parent's rectangle; `rect` null means "fill the parent".
/// `localScale` is the child's Transform local scale (x and y).
UiLayout Place(const UiLayout& parent, const RectTransform* rect, glm::vec2 localScale);
}  // namespace ui

}  // namespace tv
