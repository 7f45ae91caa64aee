/*
 * Sizes a canvas and keeps it registered with the UiSystem from OnEnable to OnDisable. layout()
 * gives either a fixed rectangle for world mode or the screen at scaleFactor(), and isRootCanvas()
 * tells whether an enabled canvas further up takes over that role.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiSystem.h"

// Registered under the plain class name, as scene files write it.
using tv::Canvas;
TV_REGISTER_COMPONENT(Canvas) {
    t.Field("referenceResolution", &tv::Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &tv::Canvas::matchWidthOrHeight);
    t.Field("sortOrder", &tv::Canvas::sortOrder);
    t.Field("renderMode", &tv::Canvas::renderMode);
    t.Field("metresPerUnit", &tv::Canvas::metresPerUnit);
    t.Computed("scaleFactor", [](const tv::Canvas& c) { return c.scaleFactor(); });
}

namespace tv {

float Canvas::scaleFactor() const {
    // The logarithms below need positive ratios, so a screen or reference without size gets scale
    // 1.
    if (Screen::width <= 0 || Screen::height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    float logWidth = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A 2400 × 1080 screen against 1280 × 720 has ratios 1.875 and 1.5: match 0 gives 1.875, 1
    // gives 1.5, and 0.5 about 1.68.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiLayout Canvas::layout() const {
    if (inWorld()) {
        UiLayout l;
        l.local = {-referenceResolution * 0.5f, referenceResolution * 0.5f};
        return l;
    }
    return ui::ScreenLayout(static_cast<float>(Screen::width), static_cast<float>(Screen::height), scaleFactor());
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so the canvas never finds itself; disabled ancestors are passed over.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const Canvas* c = t->gameObject().GetComponent<Canvas>();
        if (c && c->enabled()) return false;
    }
    return true;
}

void Canvas::Awake() { Engine::Current().GetSystem<UiSystem>(); }
void Canvas::OnEnable() { Engine::Current().GetSystem<UiSystem>().Register(*this); }
void Canvas::OnDisable() {
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace tv
