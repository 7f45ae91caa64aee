/*
 * Holds the shared, non-template part of the field codecs: short excerpts and error texts for
 * messages, a nesting check on raw JSON text, and the conversion between object references and
 * JSON. A component reference is read in two steps: ObjectRefFromJson finds the object and passes
 * on the type name, if one was given, and FindComponentForRef then picks the component on it. Bad
 * references are reported by throwing FieldError.
 */
#include "platform/scenefile/Fields.h"

#include "platform/scenefile/SceneRefs.h"

namespace tv {

namespace {

constexpr std::size_t kExcerpt = 40;

// Cuts UTF-8 text to at most `size` bytes without splitting a character.
std::string_view Prefix(std::string_view text, std::size_t size) {
    // Past this point text[size] exists: it is the first byte cut off. While it is a UTF-8
    // continuation byte the cut moves back, so cutting a two-byte character at 1 leaves nothing of
    // it.
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return text.substr(0, size);
}

// Appends j in compact form until `out` is longer than `limit`; each level of nesting adds a
// character before it recurses, so the recursion is no deeper than the limit.
void Excerpt(const Json& j, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    const auto dumpString = [&](std::string_view text) {
        // One byte more than the limit is enough to push `out` over it, so a huge string is never
        // copied whole. Invalid UTF-8 is replaced, since a strict dump would throw while an error
        // message is being built.
        out += Json(std::string(Prefix(text, limit + 1))).dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& e : j) {
            // Stopping here leaves the bracket unclosed, which does no harm: `out` is already over
            // the limit and JsonKind cuts it.
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            Excerpt(e, out, limit);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            dumpString(it.key());
            out += ':';
            Excerpt(it.value(), out, limit);
        }
        out += '}';
    } else if (j.is_string()) {
        dumpString(j.get_ref<const std::string&>());
    } else {
        out += j.dump();
    }
}

}  // namespace

std::string JsonKind(const Json& j) {
    std::string text;
    Excerpt(j, text, kExcerpt);
    // Exactly 40 bytes are kept as they are; from 41 on, at most 37 remain and the dots bring the
    // total back to 40.
    if (text.size() > kExcerpt) text = std::string(Prefix(text, kExcerpt - 3)) + "...";
    return text;
}

// A single pass without recursion, so the text's own nesting cannot exhaust the stack. It does not
// check that the JSON is valid or that bracket kinds match.
std::size_t FindTooDeepJson(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 256 open brackets pass; the 257th is the one whose offset is returned.
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

namespace detail {

void ThrowIntegerOutOfRange(const std::string& min, const std::string& max, const Json& j) {
    throw FieldError("expected an integer from " + min + " to " + max + ", got " + JsonKind(j));
}

void ThrowNumberOutOfRange(const Json& j) { throw FieldError("the number " + JsonKind(j) + " is out of range"); }

// Gives, for example, "takes 2 arguments (a number, a string), got 1", or "takes no arguments, got
// 3".
std::string ArgumentCountError(std::size_t expected, const std::vector<std::string>& kinds, std::size_t got) {
    std::string text = "takes ";
    if (expected == 0) {
        text += "no arguments";
    } else {
        text += std::to_string(expected) + (expected == 1 ? " argument (" : " arguments (");
        for (std::size_t i = 0; i < kinds.size(); ++i) text += (i ? ", " : "") + kinds[i];
        text += ")";
    }
    return text + ", got " + std::to_string(got);
}

}  // namespace detail

Json ObjectRefToJson(const Object* o, const RefContext& ctx) {
    if (!o) return nullptr;
    // Only the root of a template is written by name; an object below it goes through PathOf like
    // any other.
    if (o->isTemplate() && !o->transform().parent()) return Json{{"template", o->name}};
    return ctx.PathOf(*o);
}

// `component` is written only when the reference names one, so callers start with an empty string.
// The name is not checked here, and a caller that passes null has it ignored.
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
        // Unknown keys are refused so that a misspelt "component" raises an error instead of being
        // dropped.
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
        // Looking the type up first tells a misspelt type name from an object that lacks the
        // component.
        const ComponentType* named = registry::Find(typeName);
        if (!named) throw FieldError("unknown component type \"" + typeName + "\"");
        Component* c = o.GetComponent(typeName);
        if (!c) throw FieldError("\"" + o.path() + "\" has no component " + typeName);
        return c;
    }
    // Without a name, the first component in the object's order that is a `wanted` is taken. Null
    // means there is none, and the component codec turns that into an error.
    for (const auto& c : o.components()) {
        if (wanted.isInstance && wanted.isInstance(*c)) return c.get();
    }
    return nullptr;
}

const RefContext& NullRefContext() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static SceneRefs refs;
    return refs;
}

}  // namespace tv
