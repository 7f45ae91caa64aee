#include "frontend/FrontEndSprites.h"

#include <cmath>

#include "frontend/BackdropPainting.h"
#include "frontend/LoadingBackgrounds.h"

namespace frontend {
namespace {

using namespace backdrop;
using tv::SpriteImage;
namespace sdf = tv::sdf;

/// The start menu's backdrop: a blood moon over a dead city and the horde walking out of it.
/// The top third stays plain dark sky, where the title stands.
SpriteImage MenuBackdrop() {
    SpritePainter p(kWidth, kHeight);
    Sky(p, {{0, Rgb(0.36f, 0.07f, 0.06f)}, {140, Rgb(0.24f, 0.05f, 0.07f)}, {360, Rgb(0.03f, 0.02f, 0.05f)}});
    Stars(p, 210, 0.08f, 101);
    Glow(p, {540, 196}, 250, Rgb(0.9f, 0.2f, 0.1f, 0.45f));
    p.Fill([](vec2 q) { return sdf::Circle(q, {540, 196}, 52); },
           [](vec2 q) { return Rgb(0.86f, 0.26f, 0.15f) * (0.82f + 0.22f * Fbm(q * 0.07f, 102)); });

    Parts city;
    float x = -10;
    for (int i = 0; x < kWidth; ++i) {
        const float w = 30 + 50 * Hash(i, 1, 103), h = 40 + 110 * Hash(i, 2, 103);
        const float x0 = x, x1 = x + w;
        city.Add({x0, 100}, {x1, 100 + h}, [=](vec2 q) { return sdf::Box(q, {x0, 100}, {x1, 100 + h}); });
        x = x1 + 6 * Hash(i, 3, 103);
    }
    p.Fill([&](vec2 q) { return city(q); }, Rgb(0.12f, 0.03f, 0.05f));
    Fog(p, 90, 150, Rgb(0.6f, 0.14f, 0.12f, 0.35f), 104);

    // Three rows of the horde, nearer rows bigger and darker, leaving the middle clear for the
    // menu's buttons.
    struct Row {
        float y, height;
        int count;
        vec4 color;
    };
    const Row rows[] = {{92, 34, 22, Rgb(0.1f, 0.025f, 0.04f)}, {62, 64, 10, Rgb(0.06f, 0.015f, 0.025f)}};
    for (int r = 0; r < 2; ++r) {
        Parts horde;
        for (int i = 0; i < rows[r].count; ++i) {
            const float fx = (i + 0.5f + 0.6f * (Hash(i, r, 105) - 0.5f)) * kWidth / rows[r].count;
            const float h = rows[r].height * (0.85f + 0.3f * Hash(i, r, 106));
            const float reach = fx < kWidth / 2.0f ? 1.0f : -1.0f;
            const float fy = rows[r].y - 8 * Hash(i, r, 107);
            horde.Add({fx - h * 0.5f, fy}, {fx + h * 0.5f, fy + h}, [=](vec2 q) { return Figure(q, {fx, fy}, h, reach, 0.25f * reach); });
        }
        p.Fill([&](vec2 q) { return horde(q); }, rows[r].color);
    }
    p.Fill(Ridge(60, 4, 0.03f, 108), Rgb(0.04f, 0.01f, 0.02f));
    p.Fill([](vec2 q) { return sdf::Union(Figure(q, {70, 4}, 150, 1.0f, 0.3f), Figure(q, {585, 0}, 165, -1.0f, -0.35f)); },
           Rgb(0.02f, 0.005f, 0.01f));
    Vignette(p, 0.7f);
    return p.Finish();
}

/// A keep's tower with a gate, wound about by thorns.
float Thornkeep(vec2 q) {
    float tower = sdf::Box(q, {38, 14}, {90, 92});
    for (float mx : {38.0f, 60.0f, 82.0f}) tower = sdf::Union(tower, sdf::Box(q, {mx - 0.0f, 92}, {mx + 8.0f, 106}));
    float gate = sdf::Union(sdf::Box(q, {54, 14}, {74, 40}), sdf::Circle(q, {64, 40}, 10));
    tower = sdf::Subtract(tower, gate);
    tower = sdf::Subtract(tower, sdf::Box(q, {59, 62}, {69, 78}, 2));
    float thorns = 1000.0f;
    for (int i = 0; i < 7; ++i) {
        const float y = 18 + i * 12.0f, side = i % 2 ? 1.0f : -1.0f;
        const float bx = side > 0 ? 90.0f : 38.0f;
        thorns = sdf::Union(thorns, Triangle(q, {bx, y}, {bx, y + 8}, {bx + side * 16, y + 2}));
    }
    return sdf::Union(tower, thorns);
}

/// A quill over marsh reeds.
float Quillmarsh(vec2 q) {
    // The vane: where two offset discs overlap, laid along the diagonal.
    const vec2 axis = glm::normalize(vec2(1, 1.4f));
    const vec2 side(-axis.y, axis.x);
    const vec2 mid(70, 74);
    const vec2 local(glm::dot(q - mid, axis), glm::dot(q - mid, side));
    float vane = sdf::Intersect(glm::length(local - vec2(0, -34)) - 48, glm::length(local - vec2(0, 34)) - 48);
    vane = sdf::Subtract(vane, sdf::Segment(local, {4, 10}, {24, 22}, 1.6f));
    float shaft = sdf::Segment(q, mid - axis * 62.0f, mid + axis * 40.0f, 2.6f);
    float reeds = 1000.0f;
    for (float rx : {18.0f, 30.0f, 102.0f, 112.0f}) reeds = sdf::Union(reeds, sdf::Segment(q, {rx, 8}, {rx + 4, 40 + rx * 0.1f}, 2.4f));
    return sdf::Union(sdf::Union(vane, shaft), reeds);
}

// Stretched sprites are drawn filtered: wide enough that the half texel blended with the
// atlas around them stays under a pixel or two at full width.
constexpr int kStretchWidth = 256;

/// The loading bar's fill: lit from above, the same in every column so any width looks right.
SpriteImage BarFill() {
    SpritePainter p(kStretchWidth, 32);
    p.Fill(Everywhere, [](vec2 q) {
        vec4 c = Ramp({{0, Rgb(0.78f, 0.28f, 0.04f)}, {16, Rgb(0.98f, 0.55f, 0.12f)}, {26, Rgb(1.0f, 0.78f, 0.3f)}, {32, Rgb(1.0f, 0.9f, 0.6f)}}, q.y);
        return c;
    });
    return p.Finish();
}

/// Black fading upwards (or downwards): laid under texts over a picture.
SpriteImage Shade(bool darkAtBottom) {
    SpritePainter p(kStretchWidth, 128);
    p.Fill(Everywhere, [=](vec2 q) {
        float t = darkAtBottom ? 1.0f - q.y / 128.0f : q.y / 128.0f;
        return Rgb(0, 0, 0, t * t * (3.0f - 2.0f * t));
    });
    return p.Finish();
}

[[maybe_unused]] const bool kRegistered = (RegisterFrontEndSprites(), true);

}  // namespace

void RegisterFrontEndSprites() {
    for (const auto& [name, paint] : LoadingBackgrounds()) tv::Sprites::Register(name, paint);
    tv::Sprites::Register("menu/backdrop", MenuBackdrop);
    tv::Sprites::Register("menu/icon-thornkeep", [] { return tv::ShadowedIcon(Thornkeep); });
    tv::Sprites::Register("menu/icon-quillmarsh", [] { return tv::ShadowedIcon(Quillmarsh); });
    tv::Sprites::Register("loading/bar-fill", BarFill);
    tv::Sprites::Register("frontend/shade-bottom", [] { return Shade(true); });
    tv::Sprites::Register("frontend/shade-top", [] { return Shade(false); });
}

}  // namespace frontend
