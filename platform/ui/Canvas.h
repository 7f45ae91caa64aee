#pragma once
// The root of a UI: an overlay drawn over the 3D scene, covering the screen. Its children are
// laid out in canvas units against a reference resolution (1280 × 720) that is scaled to the
// screen as conventional "scale with screen size" scalers do: the scale factor blends the
// width ratio and the height ratio logarithmically,
//   scaleFactor = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so 0 keeps the reference width, 1 the reference height, and 0.5 splits the difference on
// screens of another shape. At 16:9 every choice gives the same scale. The default matches
// height: the game is played on landscape phones, most of them wider than 16:9, where a
// 720-unit-high layout then always fits and the extra width goes to the space between the
// corner-anchored controls. Canvases draw by sortOrder (higher on top), then in scene order; the same order,
// reversed, decides which one gets a touch. A Canvas below another canvas is laid out as an
// ordinary element of the outer one.
//
// A canvas in the "world" render mode is a small panel in the 3D scene instead (a bar over a
// character's head): its rectangle is `referenceResolution` canvas units centred on its
// object, one unit `metresPerUnit` metres (times the object's scale), turned to face each
// camera that draws the object's layer, drawn after that camera's meshes and hidden behind
// what stands in front of it. It takes no touches.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace tv {

enum class CanvasRenderMode { Overlay, World };

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};  ///< canvas units that fill the screen at scale 1
    float matchWidthOrHeight = 1.0f;                 ///< 0: match width, 1: match height
    int sortOrder = 0;                               ///< higher draws on top and is hit first
    /// "overlay" over the screen, or "world" in the scene (then referenceResolution is its size)
    CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
    float metresPerUnit = 0.01f;  ///< world mode: metres per canvas unit, before the object's scale

    /// Screen pixels per canvas unit for the current Tarnvale screen size.
    float scaleFactor() const;
    /// The screen, in canvas units, with the pivot at its centre. In world mode the canvas's own
    /// rectangle, in canvas units, centred on the origin (one unit a "pixel").
    UiLayout layout() const;
    bool inWorld() const { return renderMode == CanvasRenderMode::World; }
    /// True when no canvas lies above this one (it covers the screen).
    bool isRootCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tv
