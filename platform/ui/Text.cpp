/*
 * Describes the Text component for registration: its Graphic base first, then its own members. The
 * quoted strings are the names scene files use, so renaming one breaks the match with existing
 * files.
 */
#include "platform/ui/Text.h"

#include "platform/ui/UiFields.h"

// Registered under the plain class name, as scene files write it.
using tv::Text;
TV_REGISTER_COMPONENT(Text) {
    using T = tv::Text;
    t.Base<tv::Graphic>();
    t.Field("text", &T::text);
    t.Field("fontSize", &T::fontSize);
    t.Field("alignment", &T::alignment);
    t.Field("bold", &T::bold);
    t.Field("wrap", &T::wrap);
    t.Field("lineSpacing", &T::lineSpacing);
    t.Field("outlineColor", &T::outlineColor);
    t.Field("outlineWidth", &T::outlineWidth);
    t.Field("shadowColor", &T::shadowColor);
    t.Field("shadowOffset", &T::shadowOffset);
}
