#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv {

namespace {
Engine* gCurrent = nullptr;
}  // namespace

Engine::Engine() {
    if (gCurrent) throw std::logic_error("only one Engine may exist at a time");
    gCurrent = this;
    Time::Reset();
    registry::DescribeAll();
}

Engine::~Engine() {
    DestroyAll();
    // What is left are template trees: no calls, just release them.
    for (auto& o : owned_) {
        for (auto& c : o->components_) detail::ComponentSlots().Remove(c->ref_);
        detail::ObjectSlots().Remove(o->ref_);
    }
    owned_.clear();
    systems_.clear();
    for (auto& s : sequences_) {
        if (s.handle) s.handle.destroy();
    }
    sequences_.clear();
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no Engine exists");
    return *gCurrent;
}

bool Engine::Exists() { return gCurrent != nullptr; }

void Engine::LogException(const char* message) {
    Log::Error(message);
    if (GuardReport::current_) GuardReport::current_->errors_.emplace_back(message);
}

std::size_t Engine::componentCount() const {
    std::size_t n = 0;
    for (auto& o : owned_) n += o->components_.size();
    return n;
}

std::vector<EngineSystem*> Engine::SystemsSnapshot() const {
    // A system created during a phase (the first canvas made by a trigger handler) joins the
    // next phase, never the list being walked.
    std::vector<EngineSystem*> out;
    out.reserve(systems_.size());
    for (const auto& s : systems_) out.push_back(s.get());
    return out;
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> s) {
    systemIndex_[type] = s.get();
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

}  // namespace tv
