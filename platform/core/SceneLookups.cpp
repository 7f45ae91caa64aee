// Finding objects: the tag index and scene order.
#include "platform/core/Engine.h"

#include <algorithm>

namespace tv {

const std::vector<Object*>& Engine::TaggedObjects(const std::string& tag) const {
    static const std::vector<Object*> none;
    auto it = tagIndex_.find(tag);
    // The shared empty list allows returning by reference without adding an entry for an unknown
    // tag.
    return it == tagIndex_.end() ? none : it->second;
}

void Engine::Retag(Object& o, const std::string& oldTag) {
    if (oldTag != "Untagged") {
        auto& list = tagIndex_[oldTag];
        list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    }
    // Appended at the end, so the list follows tagging order, not scene order.
    if (o.tag_ != "Untagged") tagIndex_[o.tag_].push_back(&o);
}

std::vector<int> SceneOrderKey(const Object& o) {
    std::vector<int> key;
    // Collects sibling indices from the object up, then reverses them to run from the root.
    // Vectors compare element by element, so {1} < {1, 0} < {2}: a parent precedes its children,
    // and they precede its next sibling.
    for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

bool Engine::BeforeInSceneOrder(const Object& a, const Object& b) const { return SceneOrderKey(a) < SceneOrderKey(b); }

int Engine::RootIndexOf(const Object& o) const {
    auto it = std::find(roots_.begin(), roots_.end(), &o);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

}  // namespace tv
