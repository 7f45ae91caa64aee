/*
 * Keeps a list of particle components and returns those that are active, in order of registration.
 * Handles are tested on each use, so an entry whose component is gone is skipped.
 */
#include "platform/render/ParticleSource.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace tv {
namespace {
std::vector<Handle<Component>>& Registry() {
    static std::vector<Handle<Component>> list;
    return list;
}
}  // namespace

void ParticleSource::Register(Component& owner) {
    auto& list = Registry();
    // Registering twice has no effect, so a source is not drawn twice.
    if (std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.get() == &owner; }) == list.end()) {
        list.push_back(&owner);
    }
}

void ParticleSource::Unregister(Component& owner) {
    auto& list = Registry();
    // Also drops handles that have become empty.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& h) { return h.get() == &owner || !h; }),
               list.end());
}

std::vector<const ParticleSource*> ParticleSource::Active(std::vector<int>* layers) {
    std::vector<const ParticleSource*> out;
    if (layers) layers->clear();
    for (const Handle<Component>& h : Registry()) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A cast across to the other base class, which works only on the full object; an owner
        // that is not a ParticleSource is passed over.
        if (auto* s = dynamic_cast<const ParticleSource*>(c)) {
            out.push_back(s);
            // Pushed together with the source, so layers[i] belongs to out[i].
            if (layers) layers->push_back(c->gameObject().layer);
        }
    }
    return out;
}

}  // namespace tv
