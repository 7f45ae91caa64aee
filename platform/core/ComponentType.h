#pragma once
// What the engine knows about a component class: its name, how to make one, which hooks it
// defines, and its field table (designer fields, inspected state, public operations). The
// table is filled once per class by TV_REGISTER_COMPONENT (platform/scenefile/Fields.h) and used
// by the scene loader, instantiation, the automation interface and button bindings.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tv {

class Component;
class Object;
template <class T>
constexpr std::uint32_t HooksOf();
template <class T>
class TypeBuilder;
/// Fills the field table of T; defined next to T by TV_REGISTER_COMPONENT (scenefile/Fields.h).
template <class T>
struct TypeDescriber {
    static void Describe(TypeBuilder<T>& t);
};

/// Turns object references into paths and back while reading or writing fields.
class RefContext {
public:
    virtual ~RefContext() = default;
    /// The object at a path, or null. Throws with a clear message for a malformed path.
    virtual Object* Resolve(const std::string& path) const = 0;
    virtual std::string PathOf(const Object& object) const = 0;
    /// The root object of a loaded template by name (for {"template": …} references).
    virtual Object* Template(const std::string& name) const = 0;
};

/// Maps originals to copies while a subtree is instantiated, so references inside it follow.
struct CloneMap {
    std::function<Object*(Object*)> object;
    std::function<Component*(Component*)> component;
};

struct FieldInfo {
    std::string name;
    bool designer = true;  ///< false: inspected run-time state, read-only, not copied
    std::function<nlohmann::json(const Component&, const RefContext&)> get;
    std::function<void(Component&, const nlohmann::json&, const RefContext&)> set;
    std::function<void(Component&, const Component&, const CloneMap&)> copy;
};

/// A public operation of a component (buttons, `call`), with the parameters of the member
/// function it wraps.
struct OperationInfo {
    std::string name;
    std::vector<std::string> parameters;  ///< what each parameter takes, for messages ("an integer")
    bool returnsValue = false;
    /// Converts the arguments for a call on `c` and returns the call, ready to run; a wrong count
    /// or a value of the wrong type throws (FieldError) before anything runs. The call returns
    /// the operation's value as JSON, or null.
    std::function<std::function<nlohmann::json()>(Component& c, const std::vector<nlohmann::json>& args,
                                                  const RefContext& refs)>
        bind;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::uint32_t hooks = 0;
    /// Lower starts first among the components whose Start is due in the same pass (a project
    /// setting for components others rely on in their own Start); 0 by default.
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  ///< null for classes without a default constructor
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    bool registered = false;  ///< named in the registry (scene files may use it)
    std::function<void(ComponentType&)> describe;  ///< fills fields and operations, once
    bool described = false;
    /// Fills the table on first use, so a class may build on its base class's table.
    void EnsureDescribed();

    const FieldInfo* FindField(const std::string& n) const;
    const OperationInfo* FindOperation(const std::string& n) const;
};

/// Class-level statics reachable from the automation interface ("Menu.Level"). The
/// registry keeps the value each one holds when it is registered (before any scene runs) as its
/// start value, so that ResetStatics can put all of them back.
struct StaticInfo {
    std::string name;
    std::function<nlohmann::json()> get;
    std::function<void(const nlohmann::json&)> set;
};

namespace registry {
ComponentType& TypeFor(std::type_index type, const char* fallbackName);
/// A registered class by name, or null.
const ComponentType* Find(const std::string& name);
/// Gives a class its registered name, under which scene files and the automation find it.
void Name(ComponentType& type, const std::string& name);
std::vector<const ComponentType*> All();
/// Fills every registered table (the engine does this when it starts).
void DescribeAll();
/// Registers a static and records its current value as the start value.
void AddStatic(StaticInfo info);
const StaticInfo* FindStatic(const std::string& qualifiedName);
/// Every registered static back to its start value (every table is filled first, so every
/// static is registered): the state shared across scenes as a new game finds it.
void ResetStatics();
}  // namespace registry

template <class T>
ComponentType& TypeOf() {
    static ComponentType& type = [] () -> ComponentType& {
        ComponentType& t = registry::TypeFor(typeid(T), typeid(T).name());
        t.hooks = HooksOf<T>();
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        t.isInstance = [](const Component& c) {
            if constexpr (std::is_same_v<T, Component>) {
                return true;  // references to any component (a field typed by the base class)
            } else {
                return dynamic_cast<const T*>(&c) != nullptr;
            }
        };
        return t;
    }();
    return type;
}

}  // namespace tv
