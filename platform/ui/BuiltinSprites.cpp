#include "platform/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/SpritePainter.h"

namespace tv::ui {
namespace {

using glm::vec2;
using glm::vec4;

const vec4 kWhite(1.0f);

// Vertical grey ramp: the face of a button is lit from above.
SpritePainter::Paint Ramp(float bottomY, float topY, float bottom, float top) {
    return [=](vec2 q) {
        float t = std::clamp((q.y - bottomY) / (topY - bottomY), 0.0f, 1.0f);
        float v = bottom + (top - bottom) * t;
        return vec4(v, v, v, 1.0f);
    };
}

SpriteImage Button() {
    // A raised face over a darker lip along the bottom edge, as phone game buttons have.
    const float r = 40.0f;
    SpritePainter p(128, 128);
    p.Fill([&](vec2 q) { return sdf::Box(q, {2, 2}, {126, 120}, r); }, vec4(0.58f, 0.58f, 0.58f, 1.0f));
    p.Fill([&](vec2 q) { return sdf::Box(q, {2, 12}, {126, 126}, r); }, Ramp(12, 126, 0.80f, 1.0f));
    // A thin light rim just inside the top edge.
    p.Fill([&](vec2 q) { return sdf::Subtract(sdf::Box(q, {6, 70}, {122, 122}, r - 4), sdf::Box(q, {6, 66}, {122, 118}, r - 4)); },
           vec4(1.0f, 1.0f, 1.0f, 0.55f));
    return p.Finish({44, 48, 44, 44}, 2.0f);
}

SpriteImage Panel() {
    // A lighter edge around a flat fill: tinted dark, it frames its content.
    const float r = 32.0f;
    SpritePainter p(128, 128);
    p.Fill([&](vec2 q) { return sdf::Box(q, {1, 1}, {127, 127}, r); }, kWhite);
    p.Fill([&](vec2 q) { return sdf::Box(q, {5, 5}, {123, 123}, r - 4); }, vec4(0.86f, 0.86f, 0.86f, 1.0f));
    return p.Finish({40, 40, 40, 40}, 2.0f);
}

SpriteImage Bar() {
    SpritePainter p(64, 32);
    p.Fill([](vec2 q) { return sdf::Box(q, {1, 1}, {63, 31}, 15); }, kWhite);
    return p.Finish({16, 16, 16, 16}, 2.0f);
}

SpriteImage Circle() {
    SpritePainter p(256, 256);
    p.Fill([](vec2 q) { return sdf::Circle(q, {128, 128}, 126); }, kWhite);
    return p.Finish();
}

}  // namespace

std::vector<std::pair<std::string, Sprites::Generator>> BuiltinSprites() {
    return {
        {"ui/button", Button},
        {"ui/panel", Panel},
        {"ui/bar", Bar},
        {"ui/circle", Circle},
    };
}

}  // namespace tv::ui
