#pragma once
// Pieces of the play scene's user interface at the 1280 x 720 reference (Hud.cpp), shared by the
// heads-up display and the in-game panels (Panels.cpp).
#include <string>

#include "Layout.h"

namespace scenegen {

/// A rectangle: both anchors at `anchor`, `pivot`, the pivot `x`, `y` from the anchor, `w` x `h`.
J Rect(V3 anchor, V3 pivot, float x, float y, float w, float h);
/// A rectangle filling its parent less the insets.
J Stretch(float insetX = 0, float insetY = 0);
J Ui(const std::string& name, J rect);
J Img(const std::string& sprite, J color, bool raycast = true);
J Txt(const std::string& text, float size, J color, const std::string& align = "MiddleCenter",
      bool bold = true);
/// A round button with a white icon, tinted.
J RoundButton(const std::string& name, V3 anchor, float x, float y, float size, J color,
              const std::string& icon);

/// A button's click: an operation of the player's Player component.
std::string PlayerCall(const char* operation);
/// A button's click: an operation of the in-game panels' PanelScript on the canvas.
std::string PanelCall(const char* operation);
/// The in-game panels with their components on `canvas`, and the buttons that open them.
void AddPanels(J& canvas);

}  // namespace scenegen
