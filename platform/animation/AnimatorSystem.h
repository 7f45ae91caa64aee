#pragma once
// Evaluates every active, enabled animator once a frame at step 6. Animators join in OnEnable
// and leave in OnDisable; they are independent of each other, so their order does not matter.
#include <vector>

#include "platform/core/Engine.h"

namespace tv {

class Animator;

class AnimatorSystem : public EngineSystem {
public:
    void BeforeLateUpdate() override;
    std::size_t count() const { return animators_.size(); }

private:
    friend class Animator;
    void Add(Animator& a);
    void Remove(Animator& a);

    std::vector<Handle<Animator>> animators_;
};

}  // namespace tv
