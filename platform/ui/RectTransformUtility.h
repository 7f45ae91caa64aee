#pragma once
// Screen points against UI rectangles. Screen positions are pixels with the origin at the
// bottom left; cameras are for canvases drawn in the world, so overlay canvases pass null.
#include <glm/glm.hpp>

namespace tv {

class Camera;
class RectTransform;

struct RectTransformUtility {
    /// The screen point in the rectangle's local space, the pivot at the origin, in canvas
    /// units. True when the rectangle's plane is hit, which for an overlay canvas is always,
    /// also outside the rectangle (false only for a rectangle scaled to nothing).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    /// True when the screen point lies in the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace tv
