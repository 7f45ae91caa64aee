#include "platform/ui/Image.h"

#include "platform/ui/UiFields.h"

// Registered under the plain class name, as scene files write it.
using tv::Image;
TV_REGISTER_COMPONENT(Image) {
    using I = tv::Image;
    t.Base<tv::Graphic>();
    t.Field("sprite", &I::sprite);
    t.Field("fillAmount", &I::fillAmount);
    t.Field("fillMethod", &I::fillMethod);
    t.Field("preserveAspect", &I::preserveAspect);
    t.Field("texture", &I::texture);
}
