#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv {
namespace {
Engine* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-9;  // sums of frame times must not miss a step by round-off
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

// ---- objects ----

Object& Engine::CreateDetached(std::string name) {
    auto o = std::unique_ptr<Object>(new Object(std::move(name)));
    Object& ref = *o;
    ref.ref_ = detail::ObjectSlots().Add(&ref);
    ref.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(o));
    return ref;
}

void Engine::CollectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform_.children_) CollectSubtree(c->gameObject(), out);
}

void Engine::AddToScene(Object& root, Object* parent) {
    if (root.inScene_) throw std::logic_error("AddToScene: '" + root.name + "' is already in the scene");
    if (parent && !parent->inScene_) throw std::logic_error("AddToScene: parent '" + parent->name + "' is not in the scene");
    std::vector<Object*> sub;
    CollectSubtree(root, sub);
    for (Object* o : sub) {
        o->inScene_ = true;
        o->isTemplate_ = false;
    }
    if (parent) {
        root.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&root.transform_);
    } else {
        roots_.push_back(&root);
    }
    root.transform_.Touch();
    RefreshActive(root);
}

Object& Engine::AdoptTemplate(Object& root) {
    std::vector<Object*> sub;
    CollectSubtree(root, sub);
    for (Object* o : sub) o->isTemplate_ = true;
    return root;
}

void Engine::Reparent(Object& child, Object* newParent) {
    Transform& t = child.transform_;
    if (t.parent_) {
        t.DetachFromParent();
    } else if (child.inScene_) {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &child), roots_.end());
    }
    if (newParent) {
        if (child.inScene_ != newParent->inScene_) {
            throw std::logic_error("SetParent: '" + child.name + "' and '" + newParent->name +
                                   "' are not both in the scene");
        }
        t.parent_ = &newParent->transform_;
        newParent->transform_.children_.push_back(&t);
    } else if (child.inScene_) {
        roots_.push_back(&child);
    }
    if (child.inScene_) RefreshActive(child);
}

const std::vector<Object*>& Engine::TaggedObjects(const std::string& tag) const {
    static const std::vector<Object*> none;
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? none : it->second;
}

void Engine::Retag(Object& o, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto& list = tagIndex_[oldTag];
        list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    }
    if (o.tag_ != "Untagged") tagIndex_[o.tag_].push_back(&o);
}

namespace {
// Sibling indices from the root down: comparing two keys compares depth-first scene order.
std::vector<int> SceneOrderKey(const Object& o) {
    std::vector<int> key;
    for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

bool Engine::BeforeInSceneOrder(const Object& a, const Object& b) const { return SceneOrderKey(a) < SceneOrderKey(b); }

int Engine::RootIndexOf(const Object& o) const {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Engine::SetActive(Object& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    RefreshActive(o);
}

void Engine::RefreshActive(Object& o) {
    if (o.destroyed_) return;
    Object* parent = o.transform_.parent_ ? &o.transform_.parent_->gameObject() : nullptr;
    bool now = o.inScene_ && !o.isTemplate_ && o.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;  // the children depend on this object alone
    o.activeInHierarchy_ = now;
    if (now) {
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) Wake(*o.components_[i]);
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.awoken_ && c.enabled_ && !c.destroyed_) Guard([&] { c.OnDisable(); });
            KillSequences(c);
        }
    }
    // Copy: a callback above may re-parent children.
    std::vector<Transform*> kids = o.transform_.children_;
    for (Transform* k : kids) {
        if (k->parent_ == &o.transform_) RefreshActive(k->gameObject());
    }
}

void Engine::Wake(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Guard([&] { c.Awake(); });
        if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
    }
    if (c.enabled_) {
        Guard([&] { c.OnEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
    }
}

void Engine::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.awoken_ || !c.object_->activeInHierarchy_ || c.destroyed_) return;
    if (enabled) {
        Guard([&] { c.OnEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
    } else {
        Guard([&] { c.OnDisable(); });
    }
}

void Engine::AttachComponent(Object& o, std::unique_ptr<Component> c, const ComponentType& type) {
    Component& ref = *c;
    ref.object_ = &o;
    ref.type_ = &type;
    ref.ref_ = detail::ComponentSlots().Add(&ref);
    o.components_.push_back(std::move(c));
    if (type.hooks & kHookUpdate) updates_.push_back(&ref);
    if (type.hooks & kHookFixedUpdate) fixedUpdates_.push_back(&ref);
    if (type.hooks & kHookLateUpdate) lateUpdates_.push_back(&ref);
    if (o.activeInHierarchy_) Wake(ref);
}

Object& Engine::CloneTree(const Object& src, std::unordered_map<const Object*, Object*>& om,
                          std::unordered_map<const Component*, Component*>& cm) {
    Object& dst = CreateDetached(src.name);
    om[&src] = &dst;
    dst.SetTag(src.tag_);
    dst.layer = src.layer;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        if (!c->type_->create) {
            throw std::logic_error("cannot copy component " + c->type_->name + " of '" + src.name +
                                   "': it has no default constructor");
        }
        auto copy = c->type_->create();
        copy->enabled_ = c->enabled_;
        Component* raw = copy.get();
        cm[c.get()] = raw;
        AttachComponent(dst, std::move(copy), *c->type_);
    }
    for (Transform* child : src.transform_.children_) {
        if (child->gameObject().destroyed_) continue;
        Object& k = CloneTree(child->gameObject(), om, cm);
        k.transform_.parent_ = &dst.transform_;
        dst.transform_.children_.push_back(&k.transform_);
    }
    return dst;
}

Object& Engine::CloneDetached(const Object& original) {
    if (original.destroyed_) detail::ThrowMissing("destroyed");
    std::unordered_map<const Object*, Object*> om;
    std::unordered_map<const Component*, Component*> cm;
    Object* copy = nullptr;
    try {
        copy = &CloneTree(original, om, cm);
        CloneMap map{[&](Object* o) -> Object* {
                         auto it = om.find(o);
                         return it == om.end() ? o : it->second;
                     },
                     [&](Component* c) -> Component* {
                         auto it = cm.find(c);
                         return it == cm.end() ? c : it->second;
                     }};
        for (auto& [src, dst] : cm) {
            for (const FieldInfo& f : src->type_->fields) {
                if (f.designer && f.copy) f.copy(*dst, *src, map);
            }
        }
    } catch (...) {
        // Nothing half-built stays behind.
        for (auto& [src, dst] : om) {
            if (!dst->transform_.parent_ && !dst->destroyed_) DestroyNow(*dst);
        }
        throw;
    }
    return *copy;
}

Object& Engine::Clone(const Object& original, Object* parent, const glm::vec3* worldPosition,
                      const glm::quat* worldRotation) {
    Object& copy = CloneDetached(original);
    Transform& t = copy.transform_;
    if (worldPosition) {
        t.localPosition_ = parent ? parent->transform_.InverseTransformPoint(*worldPosition) : *worldPosition;
        glm::quat r = worldRotation ? *worldRotation : glm::quat(1, 0, 0, 0);
        t.localRotation_ = parent ? glm::normalize(glm::inverse(parent->transform_.rotation()) * r) : r;
    } else if (!parent) {
        t.localPosition_ = original.transform_.position();
        t.localRotation_ = original.transform_.rotation();
    }
    AddToScene(copy, parent);
    return copy;
}

void Engine::DestroyLater(Object& o, double delaySeconds) {
    if (o.destroyed_) return;
    if (delaySeconds > 0) {
        delayed_.push_back({o.handle(), Time::time + delaySeconds});
        return;
    }
    if (!o.destroyPending_) {
        o.destroyPending_ = true;
        destroyQueue_.push_back(&o);
    }
}

void Engine::DestroyLater(Component& c) {
    if (!c.destroyed_) componentDestroyQueue_.push_back(&c);
}

void Engine::DestroyNow(Object& o) {
    if (o.destroyed_) return;
    // Leave the hierarchy first, so child counts drop at once and callbacks see it gone.
    if (o.transform_.parent_) {
        Object& parent = o.transform_.parent_->gameObject();
        o.transform_.DetachFromParent();
        (void)parent;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
    }
    std::vector<Object*> sub;
    CollectSubtree(o, sub);
    for (Object* x : sub) x->destroyed_ = true;
    for (Object* x : sub) {
        if (!x->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            if (c.awoken_ && c.enabled_ && !c.destroyed_) Guard([&] { c.OnDisable(); });
        }
    }
    for (Object* x : sub) {
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            if (c.awoken_ && !c.destroyed_) Guard([&] { c.OnDestroy(); });
        }
    }
    for (Object* x : sub) {
        x->activeInHierarchy_ = false;
        if (x->tag_ != "Untagged") {
            auto& list = tagIndex_[x->tag_];
            list.erase(std::remove(list.begin(), list.end(), x), list.end());
        }
        for (auto& c : x->components_) {
            KillSequences(*c);
            c->destroyed_ = true;
            detail::ComponentSlots().Remove(c->ref_);
        }
        detail::ObjectSlots().Remove(x->ref_);
    }
    // Move ownership to the graveyard; memory goes at the end of the frame.
    for (Object* x : sub) {
        std::size_t i = x->ownedIndex_;
        graveyard_.push_back(std::move(owned_[i]));
        if (i + 1 != owned_.size()) {
            owned_[i] = std::move(owned_.back());
            owned_[i]->ownedIndex_ = i;
        }
        owned_.pop_back();
    }
    listsDirty_ = true;
}

void Engine::DestroyAll() {
    while (!roots_.empty()) DestroyNow(*roots_.back());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayed_.clear();
    Compact();
    FreeGraveyard();
}

// ---- sequences ----

void Wait::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().resumeAt = Time::time + seconds;
    h.promise().waitFrame = Time::frameCount;
}

void Engine::AdoptSequence(Component& owner, Sequence::Handle h) {
    if (!h) return;
    if (h.done()) {
        std::exception_ptr error = h.promise().error;
        h.destroy();
        if (error) std::rethrow_exception(error);
        return;
    }
    if (owner.destroyed_ || !owner.object_->activeInHierarchy_) {
        h.destroy();
        throw std::logic_error("a sequence cannot start on the inactive object '" + owner.name() + "'");
    }
    sequences_.push_back({h, owner.ref_});
}

void Engine::KillSequences(const Component& owner) {
    if (sequences_.empty()) return;
    for (auto& s : sequences_) {
        if (s.dead || !(s.owner == owner.ref_)) continue;
        s.dead = true;
        if (!s.running) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void Engine::ResumeSequences() {
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (sequences_[i].dead) continue;
        Sequence::Handle h = sequences_[i].handle;
        auto& p = h.promise();
        if (p.waitFrame >= Time::frameCount || Time::time + kTimeEpsilon < p.resumeAt) continue;
        sequences_[i].running = true;
        h.resume();
        // The vector may have grown during the resume.
        SequenceEntry& e = sequences_[i];
        e.running = false;
        if (e.dead || h.done()) {
            if (h.done() && h.promise().error) {
                try {
                    std::rethrow_exception(h.promise().error);
                } catch (const std::exception& ex) {
                    LogException(ex.what());
                } catch (...) {
                    LogException("unknown exception");
                }
            }
            h.destroy();
            e.handle = {};
            e.dead = true;
        }
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const SequenceEntry& e) { return e.dead; }),
                     sequences_.end());
}

// ---- frame ----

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
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            LogException(e.what());
        } catch (...) {
            LogException("unknown exception");
        }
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

void Engine::EndOfFrame() {
    // Delayed destroys whose time has come join this frame's destroys.
    for (std::size_t i = 0; i < delayed_.size();) {
        if (Time::time + kTimeEpsilon >= delayed_[i].at) {
            if (Object* o = delayed_[i].object.get()) DestroyLater(*o, 0);
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may queue more; they go in this same flush.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i];
        if (c->destroyed_) continue;
        Object& o = *c->object_;
        if (c->awoken_ && c->enabled_ && o.activeInHierarchy_) Guard([&] { c->OnDisable(); });
        if (c->awoken_) Guard([&] { c->OnDestroy(); });
        KillSequences(*c);
        c->destroyed_ = true;
        detail::ComponentSlots().Remove(c->ref_);
        componentsRemoved_ = true;
    }
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i];
        if (!o->destroyed_) DestroyNow(*o);
    }
    destroyQueue_.clear();

    if (hasPendingScene_) {
        hasPendingScene_ = false;
        std::string name = std::move(pendingScene_);
        Guard([&] { LoadSceneNow(name); });
    }
    Compact();
    FreeGraveyard();
    for (EngineSystem* s : SystemsSnapshot()) Guard([&] { s->EndFrame(); });
}

void Engine::Compact() {
    if (!listsDirty_ && !componentsRemoved_) return;
    auto gone = [](Component* c) { return c->destroyed_; };
    for (auto* list : {&updates_, &fixedUpdates_, &lateUpdates_}) {
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    }
    pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), gone), pendingStarts_.end());
    listsDirty_ = false;
    if (!componentsRemoved_) return;
    componentsRemoved_ = false;
    for (auto& o : owned_) {
        auto& cs = o->components_;
        for (auto it = cs.begin(); it != cs.end();) {
            if ((*it)->destroyed_) {
                it = cs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Engine::FreeGraveyard() { graveyard_.clear(); }

// ---- scenes ----

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }

void Engine::LoadSceneNow(const std::string& name) {
    if (!sceneSource_) throw std::runtime_error("cannot load scene \"" + name + "\": no scene source");
    std::function<void()> build = sceneSource_->Prepare(name);
    ResetScene(name);
    build();
    for (EngineSystem* s : SystemsSnapshot()) Guard([&] { s->SceneChanged(); });
}

void Engine::ResetScene(const std::string& name) {
    DestroyAll();
    sceneName_ = name;
}

namespace SceneManager {
void LoadScene(const std::string& name) { Engine::Current().RequestScene(name); }
const std::string& GetActiveSceneName() { return Engine::Current().activeSceneName(); }
}  // namespace SceneManager

}  // namespace tv
