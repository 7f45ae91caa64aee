/*
 * Implements object look-ups and the entry points through which game code changes the scene.
 * Changes to active state, tags, components and lifetime are handed to the current Engine, which
 * owns the objects and their indexes. Name searches walk the hierarchy from the roots, while tag
 * searches read the engine's tag index and then work out scene order. The scene-wide searches
 * return only objects active in the hierarchy, and the Require forms turn a null result into an
 * error that names the asker.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace tv {

// The component is held by address, so the Asker must not outlive it. The words are used only when
// there is no component.
std::string Asker::text() const {
    if (!component_) return words_;
    return component_->typeName() + " on \"" + component_->gameObject().path() + "\"";
}

Object::Object(std::string n) : name(std::move(n)) {}
// Defined here because deleting the components needs the full Component type, which the header
// only forward-declares.
Object::~Object() = default;

void Object::SetActive(bool active) { Engine::Current().SetActive(*this, active); }

void Object::SetTag(std::string t) {
    if (t == tag_) return;
    // Retag needs both tags: the old one to find the index entry to remove, and the new one
    // already in tag_.
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    // A destroyed object must not put its pointer back into the tag index.
    if (!destroyed_) Engine::Current().Retag(*this, old);
}

void Object::AttachComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    if (destroyed_) detail::ThrowMissing("destroyed");
    Engine::Current().AttachComponent(*this, std::move(c), type);
}

Component* Object::GetComponent(std::string_view typeName) const {
    // Exact class names go first, so an exact match wins even over an earlier component that only
    // derives from the named class.
    for (const auto& c : components_) {
        if (!c->destroyed_ && c->typeName() == typeName) return c.get();
    }
    // A base class name matches too ("Collider" finds a BoxCollider).
    if (const ComponentType* t = registry::Find(std::string(typeName))) {
        // A registered type may have no isInstance test; then nothing matches in this pass.
        for (const auto& c : components_) {
            if (!c->destroyed_ && t->isInstance && t->isInstance(*c)) return c.get();
        }
    }
    return nullptr;
}

std::string Object::path() const {
    std::string p = name;
    // Climbs to the root, prepending each name: "Label", "Panel/Label", "Canvas/Panel/Label".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
    return p;
}

Object& Object::Create(std::string name, Object* parent) {
    Engine& e = Engine::Current();
    // The object is built outside the scene first; AddToScene then links it and makes it active if
    // its parent is.
    Object& o = e.CreateDetached(std::move(name));
    e.AddToScene(o, parent);
    return o;
}

namespace {

template <class F>
bool Walk(Object& o, F& visit) {
    // Parent before children, in sibling order. A false from visit passes up through every level
    // of the recursion and ends the whole walk.
    if (!visit(o)) return false;
    for (Transform* c : o.transform().children()) {
        if (!Walk(c->gameObject(), visit)) return false;
    }
    return true;
}

// Visits every object of the scene in scene order until `visit` returns false.
template <class F>
void WalkScene(F visit) {
    // Copy: roots may change while visiting.
    std::vector<Object*> roots = Engine::Current().roots();
    for (Object* r : roots) {
        if (!Walk(*r, visit)) return;
    }
}

// The first active object in scene order that `match` accepts.
template <class F>
Object* FirstActive(F match) {
    Object* found = nullptr;
    WalkScene([&](Object& o) {
        // Returning false stops the walk at the first match, so later objects are not visited.
        if (o.activeInHierarchy() && match(o)) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace

Object* Object::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // "A/B/C" splits into the root name "A" and the rest "B/C", which is looked up below that
        // root.
        std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
        std::string_view rest = nameOrPath.substr(first.size() + 1);
        for (Object* r : Engine::Current().roots()) {
            if (r->name != first) continue;
            Transform* t = r->transform().Find(rest);
            // Several roots may share a name, so a miss or an inactive hit moves on to the next
            // root.
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    return FirstActive([&](const Object& o) { return o.name == nameOrPath; });
}

// Tagged objects are indexed, so finding one object or a group by tag does not walk the scene.
Object* Object::FindWithTag(std::string_view tag) {
    Engine& e = Engine::Current();
    // Retag leaves "Untagged" objects out of the index, so only a walk can find them.
    if (tag == "Untagged") return FirstActive([&](const Object& o) { return o.tag() == tag; });
    Object* best = nullptr;
    for (Object* o : e.TaggedObjects(std::string(tag))) {
        if (!o->activeInHierarchy()) continue;
        // The index lists objects in the order they were tagged, so the earliest in the scene has
        // to be picked by comparison.
        if (!best || e.BeforeInSceneOrder(*o, *best)) best = o;
    }
    return best;
}

std::vector<Object*> Object::FindGameObjectsWithTag(std::string_view tag) {
    Engine& e = Engine::Current();
    std::vector<Object*> out;
    if (tag == "Untagged") {
        // The walk already runs in scene order, so this list needs no sort.
        WalkScene([&](Object& o) {
            if (o.activeInHierarchy() && o.tag_ == tag) out.push_back(&o);
            return true;
        });
        return out;
    }
    for (Object* o : e.TaggedObjects(std::string(tag))) {
        if (o->activeInHierarchy()) out.push_back(o);
    }
    // Index order is tagging order; sorting gives callers the same order as the walk above.
    std::sort(out.begin(), out.end(), [&](Object* a, Object* b) { return e.BeforeInSceneOrder(*a, *b); });
    return out;
}

Object& Object::RequireNamed(std::string_view nameOrPath, const Asker& asker) {
    if (Object* o = Find(nameOrPath)) return *o;
    // asker.text() is reached only after the search fails, so a successful look-up builds no
    // strings.
    throw std::runtime_error("no active object named \"" + std::string(nameOrPath) + "\", which " +
                             asker.text() + " needs");
}

Object& Object::RequireWithTag(std::string_view tag, const Asker& asker) {
    if (Object* o = FindWithTag(tag)) return *o;
    throw std::runtime_error("no active object tagged \"" + std::string(tag) + "\", which " + asker.text() +
                             " needs");
}

void Object::ThrowMissingComponent(const ComponentType& type, const Asker& asker) const {
    throw std::runtime_error("\"" + path() + "\" has no " + type.name + ", which " + asker.text() + " needs");
}

Object& Instantiate(const Object& original, Object* parent) {
    return Engine::Current().Clone(original, parent);
}

Object& Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
    return Engine::Current().Clone(original, parent, &position, &rotation);
}

void Destroy(Object* object, double delaySeconds) {
    // Null has to be stopped here, because the next line dereferences the pointer.
    if (!object) detail::ThrowMissing("unassigned");
    Engine::Current().DestroyLater(*object, delaySeconds);
}

void Destroy(Component* component) {
    if (!component) detail::ThrowMissing("unassigned");
    Engine::Current().DestroyLater(*component);
}

void DestroyImmediate(Object* object) {
    if (!object) detail::ThrowMissing("unassigned");
    Engine::Current().DestroyNow(*object);
}

}  // namespace tv
