#pragma once
// A sprite (or a plain rectangle when no sprite is named) filling its object's rectangle.
// Sprites with borders (the built-in "ui/button", "ui/panel", "ui/bar") are drawn nine-sliced:
// the corners keep their size and only the edges and the centre stretch. See Sprites.h for the
// names. An Image may show a camera's render texture instead (`texture`).
#include <string>

#include "platform/ui/Graphic.h"

namespace tv {

enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    std::string sprite;                          ///< sprite name ("ui/button"); empty: a plain rectangle
    float fillAmount = 1.0f;                     ///< 0–1: the part drawn, from the left or the bottom (bars)
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;                 ///< fit the sprite's shape inside the rectangle, centred
    /// A render texture by name (a camera's picture, the minimap) shown instead of the sprite;
    /// empty: none. Nothing is drawn until a camera has drawn into it.
    std::string texture;
};

}  // namespace tv
