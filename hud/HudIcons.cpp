// The HUD's white flat icons, registered with the sprite registry when the game library loads
// and painted the first time they are drawn: "ui/icon-pistol", "ui/icon-shotgun",
// "ui/icon-fist", "ui/icon-heart", "ui/icon-person", "ui/icon-pause", "ui/icon-gift",
// "ui/icon-star", "ui/icon-jump", "ui/icon-fire". The menus and the loading screen use some too.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/ui/SpritePainter.h"

namespace {

using glm::vec2;
namespace sdf = tv::sdf;

// Like the other shapes here, returns the signed distance from q to the icon's outline: negative
// inside, positive outside, with y growing upward.
float Heart(vec2 q) {
    // The classic heart curve in a unit square: two lobes over a point.
    const float size = 92.0f;
    // Moves the tip at (64, 20) to the origin and makes 92 icon units one: (64, 112) becomes (0,
    // 1), the notch between the lobes.
    vec2 p = (q - vec2(64.0f, 20.0f)) / size;
    // The heart is symmetric, so only its right half needs computing.
    p.x = std::abs(p.x);
    auto dot2 = [](vec2 v) { return glm::dot(v, v); };
    float d;
    if (p.y + p.x > 1.0f) {
        // Above the line x + y = 1 the nearest outline is the lobe, a circle around (0.25, 0.75)
        // with radius sqrt(2)/4.
        d = std::sqrt(dot2(p - vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    } else {
        // Below that line the nearest outline is the notch or the straight side on the diagonal. m
        // is p projected onto the diagonal, clamped so that it stops at the tip. For p = (0, 0.5),
        // m is 0.25 and the distance 0.354, negative because the point lies left of the diagonal.
        float m = 0.5f * std::max(p.x + p.y, 0.0f);
        d = std::sqrt(std::min(dot2(p - vec2(0.0f, 1.0f)), dot2(p - vec2(m)))) * (p.x - p.y > 0 ? 1.0f : -1.0f);
    }
    // The division by size shrank the distances too; this returns them to icon units.
    return d * size;
}

float Star(vec2 q) {
    const vec2 c(64.0f, 60.0f);
    const float outer = 58.0f, inner = 24.0f;
    vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, start straight up and alternate between the two radii:
        // corner 0 is (64, 118), corner 1 about (49.9, 79.4).
        float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        float r = i % 2 ? inner : outer;
        pts[i] = c + r * vec2(std::cos(a), std::sin(a));
    }
    // Subtracting from a distance moves the outline outward, here by 2 units, which also rounds
    // the points.
    return sdf::Polygon(q, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8], pts[9]}) - 2.0f;
}

float Person(vec2 q) {
    float head = sdf::Circle(q, {64, 90}, 22);
    // The second operand is positive below y = 14, so the intersection cuts the circle flat there.
    float body = sdf::Intersect(sdf::Circle(q, {64, 24}, 46), -(q.y - 14.0f));
    // The circle cut out is 6 units wider than the head, which leaves a gap between head and
    // shoulders.
    return sdf::Union(head, sdf::Subtract(body, sdf::Circle(q, {64, 90}, 28)));
}

float Pause(vec2 q) { return sdf::Union(sdf::Box(q, {30, 24}, {54, 104}, 6), sdf::Box(q, {74, 24}, {98, 104}, 6)); }

float Gift(vec2 q) {
    float body = sdf::Box(q, {24, 16}, {104, 70}, 5);
    float lid = sdf::Box(q, {16, 76}, {112, 96}, 5);
    // Cuts a slot 10 units wide through body and lid, which reads as the ribbon.
    float box = sdf::Subtract(sdf::Union(body, lid), sdf::Box(q, {59, 0}, {69, 100}));
    // The absolute value turns a disc into a ring around its edge, here from radius 6.5 to 15.5.
    auto loop = [&](vec2 c) { return std::abs(sdf::Circle(q, c, 11.0f)) - 4.5f; };
    float bow = sdf::Union(loop({50, 108}), loop({78, 108}));
    return sdf::Union(box, bow);
}

float Pistol(vec2 q) {
    float slide = sdf::Box(q, {18, 72}, {112, 96}, 4);
    float grip = sdf::Polygon(q, {{26, 74}, {56, 74}, {48, 22}, {18, 22}}) - 3.0f;
    // Only the half of the ring below y = 70 is kept, so the guard hangs under the slide.
    float guard = sdf::Intersect(std::abs(sdf::Circle(q, {66, 70}, 14)) - 3.5f, q.y - 70.0f);
    return sdf::Union(sdf::Union(slide, grip), guard);
}

float Shotgun(vec2 q) {
    float receiver = sdf::Box(q, {34, 64}, {72, 88}, 4);
    float barrel = sdf::Box(q, {66, 80}, {125, 88}, 2);
    float tube = sdf::Box(q, {66, 69}, {116, 76}, 3);
    float pump = sdf::Box(q, {80, 62}, {108, 79}, 5);
    float stock = sdf::Polygon(q, {{3, 48}, {38, 66}, {38, 86}, {12, 82}, {3, 70}}) - 2.0f;
    float guard = sdf::Intersect(std::abs(sdf::Circle(q, {52, 64}, 9)) - 3.0f, q.y - 64.0f);
    return sdf::Union(sdf::Union(sdf::Union(receiver, barrel), sdf::Union(tube, pump)), sdf::Union(stock, guard));
}

float Fist(vec2 q) {
    float palm = sdf::Box(q, {28, 30}, {100, 84}, 14);
    // Starts farther away than any shape, so the first union yields the first finger unchanged.
    float fingers = 1e9f;
    for (float x : {40.0f, 57.0f, 74.0f, 91.0f}) fingers = sdf::Union(fingers, sdf::Circle(q, {x, 84}, 10.5f));
    float hand = sdf::Union(palm, fingers);
    // Gaps between the fingers and along the folded thumb.
    for (float x : {48.5f, 65.5f, 82.5f}) hand = sdf::Subtract(hand, sdf::Segment(q, {x, 74}, {x, 100}, 1.6f));
    hand = sdf::Subtract(hand, sdf::Segment(q, {26, 58}, {74, 58}, 1.8f));
    float wrist = sdf::Box(q, {40, 10}, {88, 34}, 4);
    return sdf::Union(hand, wrist);
}

float Jump(vec2 q) {
    float head = sdf::Polygon(q, {{64, 118}, {22, 70}, {106, 70}}) - 2.0f;
    float shaft = sdf::Box(q, {50, 34}, {78, 74}, 2);
    float ground = sdf::Box(q, {18, 12}, {110, 22}, 5);
    return sdf::Union(sdf::Union(head, shaft), ground);
}

float Fire(vec2 q) {
    // Crosshair: ring, four ticks through it, a dot in the middle.
    float ring = std::abs(sdf::Circle(q, {64, 64}, 38)) - 5.0f;
    float ticks = sdf::Union(sdf::Union(sdf::Box(q, {59, 6}, {69, 42}, 3), sdf::Box(q, {59, 86}, {69, 122}, 3)),
                             sdf::Union(sdf::Box(q, {6, 59}, {42, 69}, 3), sdf::Box(q, {86, 59}, {122, 69}, 3)));
    return sdf::Union(sdf::Union(ring, ticks), sdf::Circle(q, {64, 64}, 7));
}

// The lambda runs while the library's statics are initialised; the constant exists only to trigger
// it.
[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& [name, shape] : std::initializer_list<std::pair<const char*, float (*)(vec2)>>{
             {"ui/icon-pistol", Pistol},
             {"ui/icon-shotgun", Shotgun},
             {"ui/icon-fist", Fist},
             {"ui/icon-heart", Heart},
             {"ui/icon-person", Person},
             {"ui/icon-pause", Pause},
             {"ui/icon-gift", Gift},
             {"ui/icon-star", Star},
             {"ui/icon-jump", Jump},
             {"ui/icon-fire", Fire},
         }) {
        // Copies the function pointer into the painter, which outlives the loop variable and the
        // list it comes from.
        tv::Sprites::Register(name, [shape = shape] { return tv::ShadowedIcon(shape); });
    }
    return true;
}();

}  // namespace
