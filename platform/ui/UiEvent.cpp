/*
 * Connects button bindings written as text with live components: ParseOperationBinding checks each
 * part and stores a handle with the operation's name, Invoke looks the operation up through that
 * handle at every call, and OperationBindingToJson builds the text again from the component's
 * current path.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiFields.h"

namespace tv {

void UiEvent::Invoke() const {
    // Copies: a call may rebind or destroy the button that owns this event.
    std::vector<OperationBinding> bound = bindings;
    std::vector<std::function<void()>> listeners = listeners_;
    for (const OperationBinding& b : bound) {
        Engine::Guard([&] {
            Component* c = b.target.get();
            if (!c) throw MissingReferenceError("\"" + b.text + "\": the component it calls is gone");
            const OperationInfo* op = c->type().FindOperation(b.operation);
            if (!op) throw std::logic_error("\"" + b.text + "\": " + c->typeName() + " has no operation \"" + b.operation + "\"");
            op->bind(*c, {}, NullRefContext())();
        });
    }
    for (const auto& l : listeners) Engine::Guard(l);
}

OperationBinding ParseOperationBinding(const std::string& text, const RefContext& ctx) {
    auto malformed = [&] { return FieldError("expected \"Path:Type.Operation\", got \"" + text + "\""); };
    // The first colon ends the path and later ones stay with the type: "Panel:a::B.Play" gives
    // "Panel", "a::B" and "Play".
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) throw malformed();
    std::string path = text.substr(0, colon);
    std::string member = text.substr(colon + 1);
    // Type names may hold "::"; operation names hold no dot.
    std::size_t dot = member.rfind('.');
    // Neither side of the dot may be empty, so "Panel:.Play" and "Panel:StartScript." both fail
    // here.
    if (dot == std::string::npos || dot == 0 || dot + 1 == member.size()) throw malformed();
    std::string typeName = member.substr(0, dot);
    std::string operation = member.substr(dot + 1);

    Object* o = ctx.Resolve(path);
    if (!o) throw FieldError("dangling reference \"" + path + "\": no such object");
    // Asked before GetComponent so that a misspelt type gets a different message from a type that
    // exists but is not on this object.
    if (!registry::Find(typeName)) throw FieldError("unknown component type \"" + typeName + "\"");
    Component* c = o->GetComponent(typeName);
    if (!c) throw FieldError("\"" + path + "\" has no component " + typeName);
    const OperationInfo* op = c->type().FindOperation(operation);
    if (!op) throw FieldError(typeName + " has no operation \"" + operation + "\" (a public operation without arguments)");
    if (!op->parameters.empty()) {
        std::string kinds;
        for (const std::string& k : op->parameters) kinds += (kinds.empty() ? "" : ", ") + k;
        throw FieldError(typeName + "." + operation + " takes arguments (" + kinds +
                         "): a button calls only operations without arguments");
    }
    return {c, operation, text};
}

Json OperationBindingToJson(const OperationBinding& b, const RefContext& ctx) {
    Component* c = b.target.get();
    // A binding whose target is gone is written as null; its old text is not reused.
    if (!c) return nullptr;
    return ctx.PathOf(c->gameObject()) + ":" + c->typeName() + "." + b.operation;
}

}  // namespace tv
