/*
 * Supplies the scene builders with repeatable random numbers and with small JSON pieces. The
 * component builders return a value to hand to AddComp, while MapMarker, SpawnArea and AudioChild
 * return whole objects to hang under a parent with AddChild. Flags that are false and centres at
 * the origin are left out of the output.
 */
#include <cmath>

#include "Layout.h"

namespace scenegen {

// Zero maps to zero here, so the state must start non-zero; from such a start it never reaches
// zero.
std::uint32_t Rng::Next() {
    // xorshift32: small, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Dropping 8 bits leaves 24, which a float holds exactly; divided by 2^24 they give a share from 0
// to just under 1.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777216.0f; }

// hi is excluded: Int(0, 6) gives 0 to 5. It must be greater than lo, as equal bounds would divide
// by zero.
int Rng::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo)); }

J Mesh(const std::string& mesh, bool isStatic, bool castShadow) {
    J fields = {{"mesh", mesh}};
    if (isStatic) fields["isStatic"] = true;
    if (castShadow) fields["castShadow"] = true;
    return Comp("MeshRenderer", fields);
}

J Tinted(const std::string& mesh, float r, float g, float b) {
    return Comp("MeshRenderer", {{"mesh", mesh}, {"color", Rgba(r, g, b)}});
}

J Box(V3 size, V3 center, bool trigger) {
    J fields = {{"size", Vec(size)}};
    if (center.x != 0 || center.y != 0 || center.z != 0) fields["center"] = Vec(center);
    if (trigger) fields["isTrigger"] = true;
    return Comp("BoxCollider", fields);
}

J Sphere(float radius, V3 center, bool trigger) {
    J fields = {{"radius", Num(radius)}};
    if (center.x != 0 || center.y != 0 || center.z != 0) fields["center"] = Vec(center);
    if (trigger) fields["isTrigger"] = true;
    return Comp("SphereCollider", fields);
}

J Capsule(float radius, float height, V3 center, bool trigger) {
    J fields = {{"radius", Num(radius)}, {"height", Num(height)}};
    if (center.x != 0 || center.y != 0 || center.z != 0) fields["center"] = Vec(center);
    if (trigger) fields["isTrigger"] = true;
    return Comp("CapsuleCollider", fields);
}

// The kMinimap layer is masked out of the main camera and drawn by the minimap camera, so markers
// show on the map alone.
J MapMarker(float r, float g, float b, float size, bool follows, const std::string& mesh) {
    J marker = Obj(names::object::MapMarker, {0, 20, 0}, {}, {size, 1, size});
    Layer(marker, kMinimap);
    AddComp(marker, Tinted(mesh, r, g, b));
    if (follows) AddComp(marker, Comp("MapNaviagationScript"));
    return marker;
}

// Three corners are enough to fix the square: half = 5 gives (-5, 5), (5, 5) and (5, -5) in x and
// z.
void Corners(J& holder, const char* first, const char* second, const char* third, float half) {
    AddChild(holder, Obj(first, {-half, 0, half}));
    AddChild(holder, Obj(second, {half, 0, half}));
    AddChild(holder, Obj(third, {half, 0, -half}));
}

J SpawnArea(float half) {
    using namespace names::object;
    J area = Obj(TriggerPostion);
    Corners(area, Cube1, Cube2, Cube3, half);
    return area;
}

J AudioChild(const std::string& name, float volume) {
    J o = Obj(name);
    AddComp(o, Comp("AudioSource", {{"volume", Num(volume)}}));
    return o;
}

}  // namespace scenegen
