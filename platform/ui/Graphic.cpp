#include "platform/ui/Graphic.h"

#include "platform/scenefile/Fields.h"

// Registered under the plain class name, as scene files write it.
using tv::Graphic;
TV_REGISTER_COMPONENT(Graphic) {
    t.Field("color", &tv::Graphic::color);
    t.Field("raycastTarget", &tv::Graphic::raycastTarget);
}

namespace tv {
Graphic::~Graphic() = default;
}  // namespace tv
