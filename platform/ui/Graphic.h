#pragma once
// Something a canvas draws in its object's rectangle (an Image or a Text). A Graphic that is a
// raycast target catches touches in its rectangle, even when fully transparent; touches pass
// through the others. Disabled graphics are neither drawn nor hit.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class Graphic : public Component {
public:
    ~Graphic() override = 0;  // only Image and Text are drawn

    glm::vec4 color{1.0f};      ///< RGBA, 0–1, multiplies the sprite or the glyphs
    bool raycastTarget = true;  ///< catches touches (and hides what is below from them)

    /// Colour as drawn: `color` times the tint a Button gives its target.
    glm::vec4 drawColor() const { return color * tint_; }
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& t) { tint_ = t; }

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace tv
