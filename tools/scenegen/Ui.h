#pragma once
// Pieces of the interface at the 1280 x 720 reference: rectangles, images and texts.
#include <string>

#include "Json.h"

namespace scenegen {

/// A rectangle at one anchor point: `pivot` placed `x`, `y` canvas units from it, `w` by `h`.
J Rect(V3 anchor, V3 pivot, float x, float y, float w, float h);
/// A rectangle filling its parent, `insetX` and `insetY` smaller in all.
J Stretch(float insetX = 0, float insetY = 0);
/// An interface object placed by `rect`.
J Ui(const std::string& name, J rect);
/// An image with a sprite (empty: a plain rectangle) and a colour; `raycast` false lets touches through.
J Img(const std::string& sprite, J color, bool raycast = true);
/// A button's click: an operation of the player's Player component ("Player:Player.Shoot").
std::string PlayerCall(const char* operation);
/// A text with a soft shadow.
J Txt(const std::string& text, float size, J color, const std::string& align = "MiddleCenter", bool bold = true);

}  // namespace scenegen
