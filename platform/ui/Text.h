#pragma once
// A text in its object's rectangle: DejaVu Sans (or Bold), wrapped at word boundaries to the
// rectangle's width and at "\n", aligned at one of nine positions. A text that is longer than
// its rectangle runs over it rather than being cut. An outline or a drop shadow (colours with
// alpha above 0) keeps it readable over the 3D scene. Texts are not raycast targets unless
// asked: a label over the game view lets touches through to the camera.
#include <string>

#include "platform/ui/Graphic.h"

namespace tv {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;                                 ///< UTF-8
    float fontSize = 32.0f;                           ///< em size, canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;                                 ///< break lines wider than the rectangle
    float lineSpacing = 1.0f;                         ///< times the font's line height
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};   ///< RGBA; alpha 0: no outline
    float outlineWidth = 2.0f;                        ///< canvas units
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};    ///< RGBA; alpha 0: no shadow
    glm::vec2 shadowOffset{2.0f, -2.0f};              ///< canvas units (x right, y up)
};

}  // namespace tv
