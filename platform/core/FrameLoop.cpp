// One frame: input, fixed steps, Starts, Update, sequences, LateUpdate, the flush point.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace tv {

void Engine::StartPending() { FlushStarts(); }

void Engine::FlushStarts() {
    // Classes with an execution order start before or after the rest; otherwise wake order.
    // Starts queued while this pass runs follow it in the order they were queued.
    if (std::any_of(pendingStarts_.begin(), pendingStarts_.end(), [](const Component* c) { return c->type_->executionOrder != 0; })) {
        std::stable_sort(pendingStarts_.begin(), pendingStarts_.end(), [](const Component* a, const Component* b) {
            return a->type_->executionOrder < b->type_->executionOrder;
        });
    }
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c->destroyed_ || c->started_) continue;
        c->startQueued_ = false;
        if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;  // queued again on enabling
        c->started_ = true;
        Guard([&] { c->Start(); });
    }
    pendingStarts_.clear();
}

void Engine::RunHook(std::vector<Component*>& list, void (Component::*hook)()) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        Guard([&] { (c->*hook)(); });
    }
}

void Engine::Frame(double dt) {
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    double scaled = std::min(dt * Time::timeScale, Time::maximumDeltaTime);
    if (scaled < 0) scaled = 0;
    const double frameTime = Time::time + scaled;
    Time::time = frameTime;
    Time::deltaTime = scaled;
    // What joined between frames (a scene loaded at the end of the last one) starts before any
    // touch, key or press of this frame reaches it; what input creates starts right after.
    FlushStarts();
    for (EngineSystem* s : SystemsSnapshot()) Guard([&] { s->BeginFrame(); });
    FlushStarts();

    // Fixed steps catch up with the game time of this frame; inside one, time reads fixed time.
    while (Time::fixedDeltaTime > 0 && Time::fixedTime + Time::fixedDeltaTime <= frameTime + kTimeEpsilon) {
        Time::fixedTime += Time::fixedDeltaTime;
        Time::time = Time::fixedTime;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedStep = true;
        FlushStarts();
        RunHook(fixedUpdates_, &Component::FixedUpdate);
        for (EngineSystem* s : SystemsSnapshot()) Guard([&] { s->FixedStep(Time::fixedDeltaTime); });
        Time::inFixedStep = false;
    }
    Time::time = frameTime;
    Time::deltaTime = scaled;

    FlushStarts();
    RunHook(updates_, &Component::Update);
    ResumeSequences();
    for (EngineSystem* s : SystemsSnapshot()) Guard([&] { s->BeforeLateUpdate(); });
    RunHook(lateUpdates_, &Component::LateUpdate);
    EndOfFrame();
    ++Time::frameCount;
}

}  // namespace tv
