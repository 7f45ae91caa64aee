#include "platform/ui/RectTransformUtility.h"

#include "platform/ui/RectTransform.h"

namespace tv {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                               const Camera* camera, glm::vec2& localPoint) {
    // Only overlay canvases exist: the rectangle lies in the screen's plane and no camera is needed.
    (void)camera;
    UiLayout l = rect.ComputeLayout();
    if (l.scale.x == 0.0f || l.scale.y == 0.0f) return false;
    localPoint = l.ToLocal(screenPoint);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera) {
    (void)camera;
    return rect.screenRect().Contains(screenPoint);
}

}  // namespace tv
