/*
 * Builds scene objects as insertion-ordered JSON values and lays them out as text. The builders
 * return new values, while the helpers that take a J& change that object in place and return a
 * reference for further calls. Setting a tag, layer or active flag also rebuilds the object so its
 * leading keys keep one order. Write then walks the finished tree, choosing for each value between
 * one line and an indented block.
 */
#include "Json.h"

#include <cmath>
#include <sstream>

namespace scenegen {

double Round(double v) {
    // A float 0.1 widens to 0.100000001..., scales to 100.0000015, rounds to 100 and comes back as
    // 0.1.
    double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0"
}

J Num(double v) {
    const double r = Round(v);
    // The 1e9 bound keeps the cast in range; larger values, infinities and NaN stay doubles. 90.0
    // is written as 90.
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}
J Vec(float x, float y, float z) { return J::array({Num(x), Num(y), Num(z)}); }
J Vec(const V3& v) { return Vec(v.x, v.y, v.z); }
J Vec2(float x, float y) { return J::array({Num(x), Num(y)}); }
J Rgba(float r, float g, float b, float a) { return J::array({Num(r), Num(g), Num(b), Num(a)}); }

J Obj(const std::string& name, V3 position, V3 rotation, V3 scale) {
    J o = {{"name", name}};
    // The tests use the unrounded floats, so an x of 0.0001 still writes a position, as [0, 0, 0].
    if (position.x != 0 || position.y != 0 || position.z != 0) o["position"] = Vec(position);
    if (rotation.x != 0 || rotation.y != 0 || rotation.z != 0) o["rotation"] = Vec(rotation);
    if (scale.x != 1 || scale.y != 1 || scale.z != 1) o["scale"] = Vec(scale);
    return o;
}

J Comp(const std::string& type, J fields) {
    J c = {{"type", type}};
    // A "type" key in fields would replace the value set above.
    for (auto& [key, value] : fields.items()) c[key] = value;
    return c;
}

J& AddComp(J& object, J component) {
    if (!object.contains("components")) object["components"] = J::array();
    object["components"].push_back(std::move(component));
    return object;
}

// Returns the stored child, not the parent. Finish with that reference before adding another child
// or calling Tag, Layer or Inactive on the parent, since these can move or replace the array.
J& AddChild(J& object, J child) {
    if (!object.contains("children")) object["children"] = J::array();
    object["children"].push_back(std::move(child));
    return object["children"].back();
}

namespace {
// Keeps the keys an object begins with in their usual order, whatever order they were set in.
J Ordered(const J& o) {
    static const char* kFirst[] = {"name", "template", "tag", "layer", "active", "position", "rotation", "scale", "rect"};
    J out = J::object();
    for (const char* k : kFirst)
        if (o.contains(k)) out[k] = o[k];
    // The remaining keys follow in their existing order: name, components, tag becomes name, tag,
    // components.
    for (auto& [key, value] : o.items())
        if (!out.contains(key)) out[key] = value;
    return out;
}
}  // namespace

J& Tag(J& object, const std::string& tag) {
    object["tag"] = tag;
    object = Ordered(object);
    return object;
}
J& Layer(J& object, int layer) {
    object["layer"] = layer;
    object = Ordered(object);
    return object;
}
J& Inactive(J& object) {
    object["active"] = false;
    object = Ordered(object);
    return object;
}

J Ref(const std::string& path, const std::string& component) { return {{"path", path}, {"component", component}}; }
J TemplateRef(const std::string& name) { return {{"template", name}}; }

namespace {

constexpr std::size_t kLine = 118;  // the longest line written on its own

bool Scalar(const J& v) { return !v.is_object() && !v.is_array(); }

// The strict handler throws on invalid UTF-8 instead of altering the string.
std::string Inline(const J& v) { return v.dump(-1, ' ', false, J::error_handler_t::strict); }

std::string Spaced(const J& v) {
    // dump() with separators that read like hand-written JSON: {"a": 1, "b": [1, 2]}
    if (v.is_object()) {
        std::string s = "{ ";
        bool first = true;
        for (auto& [key, value] : v.items()) {
            if (!first) s += ", ";
            first = false;
            // Going through J quotes and escapes the key.
            s += J(key).dump() + ": " + Spaced(value);
        }
        return s + (first ? "}" : " }");
    }
    if (v.is_array()) {
        std::string s = "[";
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Spaced(v[i]);
        return s + "]";
    }
    return Inline(v);
}

void WriteValue(std::ostringstream& out, const J& v, int indent) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string inner(static_cast<std::size_t>(indent + 2), ' ');
    const std::string flat = Spaced(v);
    const bool hasChildren = v.is_object() && v.contains("children");
    // At indent 4, a value of up to 114 characters stays flat. An object with its own "children"
    // key is opened however short it is.
    if (Scalar(v) || (!hasChildren && flat.size() + static_cast<std::size_t>(indent) <= kLine)) {
        out << flat;
        return;
    }
    if (v.is_array()) {
        bool scalars = true;
        for (const J& e : v) scalars = scalars && Scalar(e);
        // Arrays of plain values stay on one line at any length.
        if (scalars) {
            out << flat;
            return;
        }
        out << "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out << inner;
            WriteValue(out, v[i], indent + 2);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << pad << "]";
        return;
    }
    out << "{\n";
    std::size_t i = 0;
    for (auto& [key, value] : v.items()) {
        out << inner << J(key).dump() << ": ";
        WriteValue(out, value, indent + 2);
        // items() gives no position here, so i counts entries to leave the comma off the last.
        out << (++i < v.size() ? ",\n" : "\n");
    }
    out << pad << "}";
}

}  // namespace

std::string Write(const J& value) {
    std::ostringstream out;
    WriteValue(out, value, 0);
    out << "\n";
    return out.str();
}

}  // namespace scenegen
