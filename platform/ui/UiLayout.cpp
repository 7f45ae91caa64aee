/*
 * Works out each rectangle in its parent's local units, relative to its own pivot, and converts
 * just the pivot to screen pixels.
 */
#include "platform/ui/UiLayout.h"

#include "platform/ui/RectTransform.h"

namespace tv::ui {

UiLayout ScreenLayout(float screenWidth, float screenHeight, float scaleFactor) {
    UiLayout l;
    l.pivot = {screenWidth * 0.5f, screenHeight * 0.5f};
    l.scale = glm::vec2(scaleFactor);
    // 1920 by 1080 pixels at factor 2 give half = 480 by 270 units. The factor must not be zero.
    glm::vec2 half = glm::vec2(screenWidth, screenHeight) / (2.0f * scaleFactor);
    l.local = {-half, half};
    return l;
}

namespace {
UiLayout PlaceBy(const UiLayout& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                 glm::vec2 anchoredPosition, glm::vec2 sizeDelta, glm::vec2 localScale) {
    const UiRect& p = parent.local;
    glm::vec2 aMin = p.min + p.size() * anchorMin;
    glm::vec2 aMax = p.min + p.size() * anchorMax;
    // In a parent 200 wide, anchors 0 and 1 with a sizeDelta of -20 give 180; with equal anchors
    // sizeDelta is the whole size.
    glm::vec2 size = aMax - aMin + sizeDelta;
    glm::vec2 pivotInParent = aMin + (aMax - aMin) * pivot + anchoredPosition;
    UiLayout l;
    l.pivot = parent.ToScreen(pivotInParent);
    l.scale = parent.scale * localScale;
    l.local = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
    return l;
}
}  // namespace

UiLayout Place(const UiLayout& parent, const RectTransform* r, glm::vec2 localScale) {
    if (!r) return PlaceBy(parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, localScale);
    return PlaceBy(parent, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta, localScale);
}

}  // namespace tv::ui
