#pragma once
// Behaviours attached to objects, and the contract of when the engine calls them.
//
// One frame of dt, scaled by Time::timeScale:
//  1. Input: first the Starts still pending from between frames (a scene loaded at the end of
//     the last frame starts before any touch, key or press reaches it); then platform events
//     become touches, keys and pointer events; button presses run here.
//  2. Fixed steps: an accumulator gains min(dt × timeScale, Time::maximumDeltaTime); while it
//     holds a whole Time::fixedDeltaTime, one step runs: pending Starts, FixedUpdate of every
//     enabled component, one physics step, then OnTriggerEnter / OnTriggerStay / OnTriggerExit.
//  3. Start of every enabled component that has not started (once in its life): lower
//     execution order first (TypeBuilder::ExecutionOrder), otherwise in the order they woke.
//  4. Update of every enabled component that has started.
//  5. Timed sequences whose wait has elapsed resume, over a snapshot (a wait begun in this pass
//     finishes in a later frame).
//  6. Animators evaluate their transitions; then LateUpdate.
//  7. End of frame: end-of-frame and due delayed destroys are carried out; a requested scene
//     load happens (old objects destroyed, new ones created and awoken).
//  8. Render (windowed runs only).
//
// Awake runs when the component is created while its object is active in the hierarchy, or at
// the object's first activation; OnEnable follows it and every later activation or enabling;
// OnDisable precedes every deactivation, disabling and destruction; OnDestroy runs once, for
// components that woke. Inactive objects (self or an ancestor) get no calls; reactivation does
// not rerun Start. An exception thrown from any of these calls ends that call only: the engine
// logs its message as an error and goes on with the next call.
//
// Never keep a raw pointer to an object or component across frames: hold a Handle.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Hooks.h"
#include "platform/core/Object.h"

namespace tv {

class Collider;
class Sequence;
struct ComponentType;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name; }
    const std::string& tag() const { return object_->tag(); }
    bool CompareTag(std::string_view t) const { return object_->CompareTag(t); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return object_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return object_->GetComponentInParent<T>(includeInactive);
    }

    /// Runs a timed sequence owned by this component: it has already run up to its first wait,
    /// and ends when its body ends or when this component's object is destroyed or deactivated.
    void StartSequence(Sequence sequence);

    /// The registered class name ("Camera", "BoxCollider").
    const std::string& typeName() const;
    const ComponentType& type() const { return *type_; }
    SlotRef slotRef() const { return ref_; }
    Handle<Component> handle() const { return Handle<Component>::FromSlot(ref_); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    /// Trigger callbacks reach components on both objects, disabled ones included.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class Engine;
    friend class Object;
    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    SlotRef ref_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};

template <class T>
constexpr std::uint32_t HooksOf() {
    std::uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) h |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), decltype(&Component::OnTriggerEnter)>)
        h |= kHookTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
        h |= kHookTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), decltype(&Component::OnTriggerExit)>)
        h |= kHookTriggerExit;
    return h;
}

}  // namespace tv

#include "platform/core/ComponentType.h"

namespace tv {

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c), TypeOf<T>());
    return ref;
}

template <class T>
T* Object::GetComponent() const {
    if constexpr (std::is_final_v<T>) {
        // Nothing derives from a final class: comparing the exact type is the cast, and cheaper.
        for (const auto& c : components_) {
            if (typeid(*c) == typeid(T) && !c->destroyed_) return static_cast<T*>(c.get());
        }
    } else {
        for (const auto& c : components_) {
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroyed_) return p;
        }
    }
    return nullptr;
}

template <class T>
T& Object::Require(const Asker& asker) const {
    if (T* p = GetComponent<T>()) return *p;
    ThrowMissingComponent(TypeOf<T>(), asker);
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroyed_) out.push_back(p);
    }
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* c : transform_.children()) {
        if (T* p = c->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* p : GetComponents<T>()) out.push_back(p);
    for (Transform* c : transform_.children()) c->gameObject().CollectInChildren<T>(out, includeInactive);
}

template <class T>
T* Object::GetComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* p = o->GetComponent<T>()) return p;
    }
    return nullptr;
}

}  // namespace tv
