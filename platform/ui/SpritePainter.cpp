/*
 * Paints sprites on the CPU from signed distance functions, which are negative inside a shape and
 * positive outside. Fill turns the distance at a texel's centre into coverage and blends a colour
 * over what is already there, so the order of Fill calls is the stacking order. Finish converts
 * the float texels to 8-bit RGBA and leaves the painter unchanged.
 */
#include "platform/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {
namespace sdf {

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float Box(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 centre = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f;
    // A radius above half the shorter side would turn the inner box inside out; capped there, the
    // box becomes a pill or a circle.
    radius = std::min(radius, std::min(half.x, half.y));
    glm::vec2 q = glm::abs(p - centre) - (half - glm::vec2(radius));
    // The first term measures outside the inner box, the second inside it. For a box from (0, 0)
    // to (10, 10) with radius 2, the point (13, 5) gives q = (5, -3) and 5 + 0 - 2 = 3.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius) {
    glm::vec2 pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    // Clamping keeps the nearest point between the ends, which rounds the caps; when a equals b
    // the shape is a circle.
    float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h) - radius;
}

// Needs at least one point, and neighbouring points must differ because each edge is divided by
// its squared length. The points may run in either direction.
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> points) {
    std::vector<glm::vec2> v(points);
    const std::size_t n = v.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        glm::vec2 e = v[j] - v[i];
        glm::vec2 w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips the sign for an edge crossed by a horizontal ray from p, so an odd number of
        // crossings means inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace sdf

SpritePainter::SpritePainter(int width, int height)
    : width_(width), height_(height), texels_(static_cast<std::size_t>(width) * height, glm::vec4(0.0f)) {}

void SpritePainter::Fill(const Shape& shape, glm::vec4 color, float softness) {
    Fill(shape, [color](glm::vec2) { return color; }, softness);
}

void SpritePainter::Fill(const Shape& shape, const Paint& paint, float softness) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // With softness 1 the edge fades over one texel: distance -0.5 is fully covered, 0
            // half and 0.5 not at all. Softness must not be zero.
            float coverage = std::clamp(0.5f - shape(p) / softness, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4 src = paint(p);
            float a = src.w * coverage;
            glm::vec4& dst = texels_[static_cast<std::size_t>(y) * width_ + x];
            float outA = a + dst.w * (1.0f - a);
            // Stored colours are not premultiplied, hence the division by the new alpha.
            // Half-covered white over opaque 0.58 grey gives 0.5 + 0.29 = 0.79.
            glm::vec3 rgb = outA > 0 ? (glm::vec3(src) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / outA : glm::vec3(0.0f);
            dst = glm::vec4(rgb, outA);
        }
    }
}

SpriteImage SpritePainter::Finish(glm::vec4 border, float pixelsPerUnit) const {
    SpriteImage out;
    out.width = width_;
    out.height = height_;
    out.border = border;
    out.pixelsPerUnit = pixelsPerUnit;
    out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        // Painting has y upwards while the output starts with the top row, so in a 128-high sprite
        // output row 0 is painted row 127.
        const glm::vec4* row = &texels_[static_cast<std::size_t>(height_ - 1 - y) * width_];
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(y) * width_ * 4];
        for (int x = 0; x < width_; ++x) {
            for (int c = 0; c < 4; ++c) {
                dst[x * 4 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(row[x][c], 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return out;
}

SpriteImage ShadowedIcon(const SpritePainter::Shape& shape, int size) {
    SpritePainter p(size, size);
    // Sampling 4 texels higher moves the shadow 4 texels down; it is painted first so that the
    // icon covers it.
    p.Fill([&](glm::vec2 q) { return shape(q + glm::vec2(0.0f, 4.0f)); }, glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 4.0f);
    p.Fill(shape, glm::vec4(1.0f));
    return p.Finish();
}

}  // namespace tv
