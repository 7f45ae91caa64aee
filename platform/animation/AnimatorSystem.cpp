/*
 * Keeps a dense list of animators, each storing its own slot in systemIndex_, so Add can ignore a
 * repeat and Remove can fill the gap with the last entry, both without searching.
 */
#include "platform/animation/AnimatorSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

namespace tv {

void AnimatorSystem::Add(Animator& a) {
    if (a.systemIndex_ < animators_.size()) return;
    a.systemIndex_ = animators_.size();
    animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) {
    const std::size_t i = a.systemIndex_;
    if (i >= animators_.size()) return;
    // The largest index is never below the list's size, so it means not listed.
    a.systemIndex_ = static_cast<std::size_t>(-1);
    animators_[i] = animators_.back();
    animators_.pop_back();
    if (i < animators_.size()) {
        if (Animator* moved = animators_[i].get()) moved->systemIndex_ = i;
    }
}

void AnimatorSystem::BeforeLateUpdate() {
    const double dt = Time::deltaTime;
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->Evaluate(dt);
    }
}

}  // namespace tv
