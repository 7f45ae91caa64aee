/*
 * Builds the JSON for interface pieces: Rect and Stretch give the value that Ui stores under
 * "rect" in a new object, while Img and Txt return components that the caller still has to add to
 * it.
 */
#include "Ui.h"

#include "hud/SceneNames.h"

namespace scenegen {

J Rect(V3 anchor, V3 pivot, float x, float y, float w, float h) {
    return {{"anchor", Vec2(anchor.x, anchor.y)}, {"pivot", Vec2(pivot.x, pivot.y)}, {"anchoredPosition", Vec2(x, y)},
            {"size", Vec2(w, h)}};
}
J Stretch(float insetX, float insetY) {
    // The size is relative to the parent's, so insets turn negative: Stretch(8, 4) ends 8 units
    // narrower and 4 lower in total, not per side.
    return {{"anchorMin", Vec2(0, 0)}, {"anchorMax", Vec2(1, 1)}, {"sizeDelta", Vec2(-insetX, -insetY)}};
}

J Ui(const std::string& name, J rect) {
    J o = Obj(name);
    o["rect"] = std::move(rect);
    return o;
}

J Img(const std::string& sprite, J color, bool raycast) {
    J fields = J::object();
    if (!sprite.empty()) fields["sprite"] = sprite;
    fields["color"] = std::move(color);
    // Written only when false, so an image without the field must count as catching touches; the
    // panel backdrops rely on that.
    if (!raycast) fields["raycastTarget"] = false;
    return Comp("Image", fields);
}

std::string PlayerCall(const char* operation) { return std::string(names::object::Player) + ":Player." + operation; }

J Txt(const std::string& text, float size, J color, const std::string& align, bool bold) {
    J fields = {{"text", text}, {"fontSize", Num(size)}, {"color", std::move(color)}};
    // The default alignment is left out, so the scene's reader must centre a text that has no such
    // field.
    if (align != "MiddleCenter") fields["alignment"] = align;
    if (bold) fields["bold"] = true;
    fields["shadowColor"] = Rgba(0, 0, 0, 0.65f);
    return Comp("Text", fields);
}

}  // namespace scenegen
