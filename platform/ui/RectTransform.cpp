#include "platform/ui/RectTransform.h"

#include "platform/core/Screen.h"
#include "platform/scenefile/Fields.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/ui/Canvas.h"

// Registered under the plain class name, as scene files write it.
using tv::RectTransform;
TV_REGISTER_COMPONENT(RectTransform) {
    using R = tv::RectTransform;
    t.Field("anchorMin", &R::anchorMin);
    t.Field("anchorMax", &R::anchorMax);
    t.Field("pivot", &R::pivot);
    t.Field("anchoredPosition", &R::anchoredPosition);
    t.Field("sizeDelta", &R::sizeDelta);
    t.Property("anchor", &R::anchor, &R::SetAnchor);
    t.Property("size", &R::size, &R::SetSize);
    // [minX, minY, maxX, maxY] in screen pixels: where a test or a script touches the element.
    t.Computed("screenRect", [](const R& r) {
        tv::UiRect s = r.screenRect();
        return std::vector<float>{s.min.x, s.min.y, s.max.x, s.max.y};
    });
}

namespace tv {
namespace {
[[maybe_unused]] const bool kRectShorthand = (SceneFile::AddShorthand("rect", "RectTransform"), true);
}  // namespace

UiLayout RectTransform::ComputeLayout() const { return ui::LayoutOf(gameObject()); }

namespace ui {

UiLayout LayoutOf(const Object& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled() && canvas->isRootCanvas()) {
        return canvas->layout();
    }
    const Transform* parent = object.transform().parent();
    UiLayout parentLayout = parent ? LayoutOf(parent->gameObject())
                                   : ScreenLayout(static_cast<float>(Screen::width), static_cast<float>(Screen::height), 1.0f);
    glm::vec2 scale(object.transform().localScale());
    return Place(parentLayout, object.GetComponent<RectTransform>(), scale);
}

}  // namespace ui
}  // namespace tv
