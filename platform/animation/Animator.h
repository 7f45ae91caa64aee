#pragma once
// Animator: drives an articulated figure from a controller file (parameters, states,
// transitions). Placeholder interface; the animation module fills it in.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class Animator : public Component {
public:
    /// Per joint of the figure's mesh: model-space pose × inverse rest pose. Empty before the
    /// first evaluated pose (the renderer then draws the rest pose).
    const std::vector<glm::mat4>& skinMatrices() const { return skin_; }

protected:
    std::vector<glm::mat4> skin_;
};

}  // namespace tv
