// The engine's objects: creation, the hierarchy, activation and the components they carry.
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace tv {

Object& Engine::CreateDetached(std::string name) {
    // Object's constructor is private to its friends, so std::make_unique could not call it.
    auto o = std::unique_ptr<Object>(new Object(std::move(name)));
    Object& ref = *o;
    ref.ref_ = detail::ObjectSlots().Add(&ref);
    // Taken before the push, so it equals the index the object is about to get.
    ref.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(o));
    return ref;
}

void Engine::CollectSubtree(Object& o, std::vector<Object*>& out) {
    // Parents come before their children, depth-first.
    out.push_back(&o);
    for (Transform* c : o.transform_.children_) CollectSubtree(c->gameObject(), out);
}

void Engine::AddToScene(Object& root, Object* parent) {
    // Both checks come before any change, so a throw leaves the hierarchy and flags as they were.
    if (root.inScene_) throw std::logic_error("AddToScene: '" + root.name + "' is already in the scene");
    if (parent && !parent->inScene_) throw std::logic_error("AddToScene: parent '" + parent->name + "' is not in the scene");
    std::vector<Object*> sub;
    CollectSubtree(root, sub);
    // The whole subtree is marked before anything wakes: RefreshActive treats an object outside
    // the scene, or in a template, as inactive.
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
    // Last, because it runs Awake and OnEnable, which must find the parent link and sibling list
    // in place.
    RefreshActive(root);
}

Object& Engine::AdoptTemplate(Object& root) {
    std::vector<Object*> sub;
    CollectSubtree(root, sub);
    // The flag keeps RefreshActive from ever counting these objects as active, so their components
    // do not wake.
    for (Object* o : sub) o->isTemplate_ = true;
    return root;
}

void Engine::Reparent(Object& child, Object* newParent) {
    Transform& t = child.transform_;
    ++Transform::reparentVersion_;
    if (t.parent_) {
        t.DetachFromParent();
    } else if (child.inScene_) {
        // An object without a parent is listed in roots_ only when it is in the scene.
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
    // The new parent may differ in active state, so the move itself can enable or disable the
    // subtree.
    if (child.inScene_) RefreshActive(child);
}

void Engine::SetActive(Object& o, bool active) {
    if (o.activeSelf_ == active) return;
    o.activeSelf_ = active;
    RefreshActive(o);
}

void Engine::RefreshActive(Object& o) {
    if (o.destroyed_) return;
    Object* parent = o.transform_.parent_ ? &o.transform_.parent_->gameObject() : nullptr;
    // An object is active only if its own flag and its parent's resulting state are both true;
    // setting activeSelf_ under an inactive parent changes nothing yet.
    bool now = o.inScene_ && !o.isTemplate_ && o.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;  // the children depend on this object alone
    o.activeInHierarchy_ = now;
    if (now) {
        // Indexed because a callback may add components and move the vector's storage. The loop
        // stops once a callback deactivates the object.
        for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) Wake(*o.components_[i]);
    } else {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            // OnDisable goes only to components that are awake and enabled, but sequences end for
            // disabled ones too.
            if (c.awoken_ && c.enabled_ && !c.destroyed_) Guard([&] { c.OnDisable(); });
            KillSequences(c);
        }
    }
    // Copy: a callback above may re-parent children.
    std::vector<Transform*> kids = o.transform_.children_;
    for (Transform* k : kids) {
        // A child moved elsewhere by a callback was already refreshed by Reparent.
        if (k->parent_ == &o.transform_) RefreshActive(k->gameObject());
    }
}

void Engine::Wake(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so a nested Wake during Awake cannot run Awake twice.
        c.awoken_ = true;
        Guard([&] { c.Awake(); });
        // Awake may have deactivated or destroyed its own object or component; OnEnable must not
        // follow then.
        if (!c.object_->activeInHierarchy_ || c.destroyed_) return;
    }
    if (c.enabled_) {
        Guard([&] { c.OnEnable(); });
        // The flag keeps a component that is disabled and enabled again before its start from
        // being queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
    }
}

void Engine::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // Before Awake, or on an inactive object, only the flag changes; Wake reads it later.
    if (!c.awoken_ || !c.object_->activeInHierarchy_ || c.destroyed_) return;
    if (enabled) {
        Guard([&] { c.OnEnable(); });
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
    } else {
        // Unlike deactivating the object, disabling a component leaves its sequences running.
        Guard([&] { c.OnDisable(); });
    }
}

void Engine::AttachComponent(Object& o, std::unique_ptr<Component> c, const ComponentType& type) {
    // The reference stays valid after the move below, since only the pointer changes hands.
    Component& ref = *c;
    ref.object_ = &o;
    ref.type_ = &type;
    ref.ref_ = detail::ComponentSlots().Add(&ref);
    o.components_.push_back(std::move(c));
    o.CountTriggerReceivers(type.hooks, 1);
    if (type.hooks & kHookUpdate) updates_.push_back(&ref);
    if (type.hooks & kHookFixedUpdate) fixedUpdates_.push_back(&ref);
    if (type.hooks & kHookLateUpdate) lateUpdates_.push_back(&ref);
    // Last, so Awake finds the owner, type and slot set. On an inactive object the component waits
    // for RefreshActive.
    if (o.activeInHierarchy_) Wake(ref);
}

}  // namespace tv
