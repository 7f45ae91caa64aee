#pragma once
// Holds its object on one joint of a figure: a gun in the hand, a glow at a fist. The figure is
// the Animator's on this object or its nearest ancestor that has one. The pose the scene gives
// the object (relative to the figure's object) is where it sits on the joint while the figure
// stands in its rest pose; late in every frame, after the animators have evaluated, it follows
// the joint as the current pose moves it. Without a figure or with an unknown joint it stays
// where the scene put it (logged once).
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace tv {

class Animator;

class JointAttachment : public Component {
public:
    std::string joint;  ///< the figure's joint by name ("Hand.R", "Hand.L" …)

    void Start() override;
    void LateUpdate() override;

private:
    friend struct TypeDescriber<JointAttachment>;

    Handle<Animator> animator_;
    int jointIndex_ = -1;       // in the figure's mesh; -1: nothing to follow
    glm::mat4 rest_{1.0f};      // this object in the figure's model space, rest pose
};

}  // namespace tv
