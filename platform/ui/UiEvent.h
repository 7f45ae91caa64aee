#pragma once
// What a button does when pressed: operations bound in the scene file, written
// "Path:Type.Operation" ("Canvas/Panel:StartScript.Play", a list for several), each a public
// operation without arguments from its component's field table; plus listeners that code adds.
// The bindings are checked when the scene loads: a path that leads nowhere, a type the object
// does not have or an operation the type does not register is a load error. Each call runs
// guarded: an exception is logged and the next listener still runs.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"

namespace tv {

/// One bound operation: the component it runs on and the operation's registered name.
struct OperationBinding {
    Handle<Component> target;
    std::string operation;
    std::string text;  ///< as written, for messages once the target is gone
};

class UiEvent {
public:
    /// Adds a listener run after the bound operations (not copied by Instantiate).
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Runs every bound operation, then every listener.
    void Invoke() const;
    /// Bound operations plus listeners.
    std::size_t count() const { return bindings.size() + listeners_.size(); }

    std::vector<OperationBinding> bindings;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace tv
