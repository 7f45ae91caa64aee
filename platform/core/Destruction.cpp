// The three forms of destroy, and the flush point at the end of a frame where the deferred
// ones (and a requested scene load) are carried out.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace tv {

// A delayed destroy stores only a handle and a due time: at time 2.0 a delay of 0.5 is due at 2.5.
// The object can still be destroyed sooner, and the handle then reads null. A zero or negative
// delay queues at once, with destroyPending_ keeping the object from entering twice.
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
    // The whole tree is flagged before the first callback, so a callback that destroys part of it
    // again returns early.
    for (Object* x : sub) x->destroyed_ = true;
    for (Object* x : sub) {
        if (!x->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < x->components_.size(); ++i) {
            Component& c = *x->components_[i];
            if (c.awoken_ && c.enabled_ && !c.destroyed_) Guard([&] { c.OnDisable(); });
        }
    }
    // A separate pass, so the tree's OnDisable calls are over before its first OnDestroy. This one
    // also reaches inactive objects and disabled components, provided they were awoken.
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
        // Slots are released only after the callbacks, so handles into the tree still resolve
        // during them.
        for (auto& c : x->components_) {
            KillSequences(*c);
            c->destroyed_ = true;
            detail::ComponentSlots().Remove(c->ref_);
        }
        detail::ObjectSlots().Remove(x->ref_);
    }
    // Move ownership to the graveyard; memory goes at the end of the frame.
    for (Object* x : sub) {
        // Swap with the last entry instead of shifting: with 5 owned and i = 1, entry 4 moves to 1
        // and its ownedIndex_ becomes 1. When i is already last, its pointer has just been moved
        // out and must not be dereferenced.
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
    // The queues hold raw pointers into objects now in the graveyard, so they are emptied before
    // it is freed.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayed_.clear();
    Compact();
    FreeGraveyard();
}

void Engine::EndOfFrame() {
    // Delayed destroys whose time has come join this frame's destroys.
    for (std::size_t i = 0; i < delayed_.size();) {
        if (Time::time + kTimeEpsilon >= delayed_[i].at) {
            if (Object* o = delayed_[i].object.get()) DestroyLater(*o, 0);
            // The last entry fills the gap and i stays put, so that entry is checked next.
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // OnDestroy may queue more; they go in this same flush.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i];
        // Queueing does not filter duplicates, and DestroyNow may have taken the whole object
        // since; either way the callbacks have already run.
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
        // Cleared before the load, so the request is used up even if loading throws.
        hasPendingScene_ = false;
        std::string name = std::move(pendingScene_);
        Guard([&] { LoadSceneNow(name); });
    }
    // Compact reads destroyed_ through the raw pointers in the call lists, so it has to run while
    // the graveyard still holds that memory.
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
                // The count needs the component's type, so it is lowered before the erase frees
                // the component.
                o->CountTriggerReceivers((*it)->type().hooks, -1);
                it = cs.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Engine::FreeGraveyard() { graveyard_.clear(); }

}  // namespace tv
