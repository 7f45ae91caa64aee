#pragma once
// Scene objects as JSON, and a writer that keeps the files readable: short objects and number
// arrays on one line, everything else indented.
#include <string>

#include <nlohmann/json.hpp>

namespace scenegen {

using J = nlohmann::ordered_json;

struct V3 {
    float x = 0, y = 0, z = 0;
};

/// A number rounded to millimetres (or thousandths), so files carry no float noise.
double Round(double v);
/// The same as a JSON number: whole numbers without a fraction.
J Num(double v);
J Vec(float x, float y, float z);
J Vec(const V3& v);
J Vec2(float x, float y);
J Rgba(float r, float g, float b, float a = 1);

/// An object with a name and, when not zero, a position, rotation and scale.
J Obj(const std::string& name, V3 position = {}, V3 rotation = {}, V3 scale = {1, 1, 1});
/// A component: {"type": type, fields…}.
J Comp(const std::string& type, J fields = J::object());
J& AddComp(J& object, J component);
J& AddChild(J& object, J child);
J& Tag(J& object, const std::string& tag);
J& Layer(J& object, int layer);
J& Inactive(J& object);
/// A reference to a component on the object at a path.
J Ref(const std::string& path, const std::string& component);
J TemplateRef(const std::string& name);

std::string Write(const J& value);

}  // namespace scenegen
