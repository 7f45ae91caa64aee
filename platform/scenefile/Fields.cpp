#include "platform/scenefile/Fields.h"

#include "platform/scenefile/SceneRefs.h"

namespace tv {

std::string JsonKind(const Json& j) {
    std::string text = j.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

Json ObjectRefToJson(const Object* o, const RefContext& ctx) {
    if (!o) return nullptr;
    if (o->isTemplate() && !o->transform().parent()) return Json{{"template", o->name}};
    return ctx.PathOf(*o);
}

Object* ObjectRefFromJson(const Json& j, const RefContext& ctx, std::string* component) {
    if (j.is_null()) return nullptr;
    std::string path;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.contains("template")) {
        if (!j["template"].is_string()) throw FieldError("\"template\" must name a template");
        std::string name = j["template"].get<std::string>();
        Object* t = ctx.Template(name);
        if (!t) throw FieldError("unknown template \"" + name + "\"");
        return t;
    } else if (j.is_object() && j.contains("path")) {
        for (auto& [k, v] : j.items()) {
            if (k != "path" && k != "component") throw FieldError("unknown key \"" + k + "\" in a reference");
        }
        if (!j["path"].is_string()) throw FieldError("a reference's \"path\" must be a string");
        path = j["path"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) throw FieldError("a reference's \"component\" must be a type name");
            if (component) *component = j["component"].get<std::string>();
        }
    } else {
        throw FieldError("expected a reference (a path, {\"path\", \"component\"}, {\"template\"} or null), got " +
                         JsonKind(j));
    }
    Object* o = ctx.Resolve(path);
    if (!o) throw FieldError("dangling reference \"" + path + "\": no such object");
    return o;
}

Component* FindComponentForRef(Object& o, const std::string& typeName, const ComponentType& wanted) {
    if (!typeName.empty()) {
        const ComponentType* named = registry::Find(typeName);
        if (!named) throw FieldError("unknown component type \"" + typeName + "\"");
        Component* c = o.GetComponent(typeName);
        if (!c) throw FieldError("\"" + o.path() + "\" has no component " + typeName);
        return c;
    }
    for (const auto& c : o.components()) {
        if (wanted.isInstance && wanted.isInstance(*c)) return c.get();
    }
    return nullptr;
}

const RefContext& NullRefContext() {
    static SceneRefs refs;
    return refs;
}

}  // namespace tv
