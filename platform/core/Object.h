#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform in an ordered parent–child
// hierarchy, and components. Objects belong to the engine; game code holds Handle<Object>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Hooks.h"
#include "platform/core/Transform.h"
#include "platform/core/Watched.h"

namespace tv {

class Component;
struct ComponentType;

/// Who needs an object or component that a Require look-up did not find, for its error: a
/// component ("MapCamera on \"MinimapCamera\"") or a few words ("the test").
class Asker {
public:
    Asker(const Component& component) : component_(&component) {}
    Asker(const char* words) : words_(words) {}
    /// Made only for an error.
    std::string text() const;

private:
    const Component* component_ = nullptr;
    const char* words_ = "";
};

class Object {
public:
    std::string name;
    Watched<int> layer = 0;  ///< 0–31

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// True for the root objects of loaded templates, which live outside every scene.
    bool isTemplate() const { return isTemplate_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// First component of type T on this object (active or not), or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// This object first, then its descendants depth-first; inactive ones skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors; inactive ones skipped unless asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// GetComponent for a component the asker cannot do without: an error naming this object,
    /// the class and the asker when there is none.
    template <class T>
    T& Require(const Asker& asker) const;
    /// First component whose registered class name is `typeName`, or null.
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// How many of components() define the trigger callback `hook` (kHookTriggerEnter, kHookTriggerStay
    /// or kHookTriggerExit); the physics passes the others over.
    std::uint32_t triggerReceivers(std::uint32_t hook) const {
        return hook == kHookTriggerEnter ? triggerReceivers_[0]
               : hook == kHookTriggerStay ? triggerReceivers_[1]
                                          : triggerReceivers_[2];
    }

    SlotRef slotRef() const { return ref_; }
    Handle<Object> handle() const { return Handle<Object>::FromSlot(ref_); }
    /// Path from the scene root ("Canvas/Panel/Label").
    std::string path() const;

    /// A new active object in the current scene, at the root or under a parent (local pose zero).
    static Object& Create(std::string name, Object* parent = nullptr);
    /// First active object with this name in scene order, or a path "A/B/C" from the scene root.
    static Object* Find(std::string_view nameOrPath);
    /// First active object with the tag in scene order, or null.
    static Object* FindWithTag(std::string_view tag);
    /// Every active object with the tag, in scene order.
    static std::vector<Object*> FindGameObjectsWithTag(std::string_view tag);
    /// Find and FindWithTag for an object the asker cannot do without: when none is active, an
    /// error naming the name (or tag) and the asker, which the engine logs like any other.
    static Object& RequireNamed(std::string_view nameOrPath, const Asker& asker);
    static Object& RequireWithTag(std::string_view tag, const Asker& asker);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    Object(std::string name);
    void AttachComponent(std::unique_ptr<Component> c, const ComponentType& type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;
    [[noreturn]] void ThrowMissingComponent(const ComponentType& type, const Asker& asker) const;

    std::string tag_ = "Untagged";
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t triggerReceivers_[3] = {0, 0, 0};  // components_ with each trigger hook
    void CountTriggerReceivers(std::uint32_t hooks, int by) {
        if (hooks & kHookTriggerEnter) triggerReceivers_[0] += by;
        if (hooks & kHookTriggerStay) triggerReceivers_[1] += by;
        if (hooks & kHookTriggerExit) triggerReceivers_[2] += by;
    }
    SlotRef ref_;
    std::size_t ownedIndex_ = 0;  // position in the engine's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;     // inside a template tree: never gets lifecycle calls
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool inScene_ = false;        // built and awoken (false while a scene or copy is being assembled)
};

/// Copies a template (a loaded template's root or any scene object) with its children and
/// components. Awake of the active copies runs inside the call. Without a parent the copy keeps
/// the original's pose at the scene root; with only a parent it takes the original's local pose
/// under it; position and rotation, when given, are world values.
Object& Instantiate(const Object& original, Object* parent = nullptr);
Object& Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent = nullptr);
/// Removes the object at the end of the frame, or after `delaySeconds` of game time; it stays
/// a child (and is found) until then. Destroying an object destroys its children.
void Destroy(Object* object, double delaySeconds = 0);
inline void Destroy(const Handle<Object>& object, double delaySeconds = 0) { Destroy(object.get(), delaySeconds); }
/// Removes a single component at the end of the frame.
void Destroy(Component* component);
/// Removes the object and its children now: child counts change at once.
void DestroyImmediate(Object* object);

}  // namespace tv
