// Copies of object trees (Instantiate): fields copied, references inside the tree following it.
#include "platform/core/Engine.h"

#include <stdexcept>
#include <unordered_map>

namespace tv {

// Copies one object, its components and then its children depth first, noting each original and
// its copy in om and cm. Component fields are left for CloneDetached, since a reference may point
// to a part of the tree not copied yet.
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
        // Linked only once its own subtree is complete, so a throw further down can leave several
        // copies without a parent, not just the root.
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
        // What is not in the copied tree, null included, maps to itself, so references to outside
        // objects stay as they were.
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
                // Fields with designer false are run-time state and are not carried over.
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

// Sets the pose before the copy enters the scene. With worldPosition, a missing rotation means
// identity; worldRotation without worldPosition is not used. With only a parent, the local pose
// copied from the original stays.
Object& Engine::Clone(const Object& original, Object* parent, const glm::vec3* worldPosition,
                      const glm::quat* worldRotation) {
    Object& copy = CloneDetached(original);
    Transform& t = copy.transform_;
    if (worldPosition) {
        t.localPosition_ = parent ? parent->transform_.InverseTransformPoint(*worldPosition) : *worldPosition;
        glm::quat r = worldRotation ? *worldRotation : glm::quat(1, 0, 0, 0);
        // Undoing the parent's rotation first makes parent times local equal r again.
        t.localRotation_ = parent ? glm::normalize(glm::inverse(parent->transform_.rotation()) * r) : r;
    } else if (!parent) {
        // The original's local pose counts from its parent, which the copy lacks: at (1,0,0) under
        // an unrotated, unscaled parent at (5,0,0), the copy lands at (6,0,0). The scale stays the
        // local one.
        t.localPosition_ = original.transform_.position();
        t.localRotation_ = original.transform_.rotation();
    }
    AddToScene(copy, parent);
    return copy;
}

}  // namespace tv
