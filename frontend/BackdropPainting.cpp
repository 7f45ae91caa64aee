/*
 * Builds pictures out of two kinds of function of a point: signed distances that say where to
 * paint and colours that say what to paint there. Sky, Glow, Fog, Stars and Vignette hand such a
 * pair to SpritePainter::Fill, while Ridge, Figure, Triangle, Pine, House and Parts supply
 * distances for callers to fill. The randomness comes from Hash, which Noise blends and Fbm
 * layers, so the same arguments give the same picture. Each fill goes over the earlier ones, so
 * callers paint from back to front.
 */
#include "frontend/BackdropPainting.h"

#include <algorithm>
#include <cmath>

namespace backdrop {
namespace sdf = tv::sdf;
namespace {

float Smooth(float edge0, float edge1, float x) {
    // The edges must differ, or this divides by zero.
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps, so negative coordinates and large products are well defined here.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise(vec2 p, int seed) {
    // Floor rather than a plain cast, which would round towards zero: -0.3 must fall in cell -1
    // with a fraction of 0.7.
    const float fx = std::floor(p.x), fy = std::floor(p.y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = Smooth(0.0f, 1.0f, p.x - fx), ty = Smooth(0.0f, 1.0f, p.y - fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float Fbm(vec2 p, int seed) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Each octave has its own seed, so the layers do not repeat one another at different
        // scales.
        sum += amplitude * Noise(p, seed + i * 31);
        total += amplitude;
        p *= 2.03f;
        amplitude *= 0.5f;
    }
    // The amplitudes add up to 0.9375; dividing by that sum brings the result back to the full
    // range of Noise.
    return sum / total;
}

vec4 Ramp(const Stops& stops, float y) {
    // The list must not be empty. Heights outside the stops take the nearest end colour.
    if (y <= stops.front().first) return stops.front().second;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const auto& [y0, c0] = stops[i];
        const auto& [y1, c1] = stops[i + 1];
        // Here y0 < y <= y1, since the earlier tests failed, so the divisor is positive even if
        // two stops share a height; such a pair makes a hard step.
        if (y <= y1) return glm::mix(c0, c1, (y - y0) / (y1 - y0));
    }
    return stops.back().second;
}

float Everywhere(vec2) { return -1000.0f; }

SpritePainter::Shape Ridge(float base, float amplitude, float frequency, int seed) {
    // The line depends on x alone: worked out once per column of a full-width picture.
    std::vector<float> heights(kWidth);
    for (int x = 0; x < kWidth; ++x) {
        // Fbm is stretched to -1..1, so base 118 with amplitude 16 stays between 102 and 134. The
        // 0.5 added to x samples the middle of the column.
        heights[x] = base + amplitude * (Fbm(vec2((x + 0.5f) * frequency, 0.5f), seed) * 2.0f - 1.0f);
    }
    // The closure owns the heights, so the shape outlives this call. Its result is the vertical
    // gap to the line, which on a slope is more than the true distance.
    return [heights = std::move(heights)](vec2 q) {
        const int x = std::clamp(static_cast<int>(q.x), 0, kWidth - 1);
        return q.y - heights[x];
    };
}

void Sky(SpritePainter& p, Stops stops) {
    p.Fill(Everywhere, [stops = std::move(stops)](vec2 q) { return Ramp(stops, q.y); });
}

void Glow(SpritePainter& p, vec2 centre, float radius, vec4 color) {
    p.Fill([=](vec2 q) { return glm::length(q - centre) - radius; },
           [=](vec2 q) {
               // Squared falloff: halfway out, a quarter of the colour's alpha is left.
               float t = 1.0f - std::min(glm::length(q - centre) / radius, 1.0f);
               return vec4(glm::vec3(color), color.w * t * t);
           });
}

void Fog(SpritePainter& p, float low, float high, vec4 color, int seed) {
    const float middle = (low + high) * 0.5f, half = (high - low) * 0.5f;
    p.Fill([=](vec2 q) { return std::abs(q.y - middle) - half; },
           [=](vec2 q) {
               float across = 1.0f - std::abs(q.y - middle) / half;
               float drift = Fbm(vec2(q.x * 0.012f, q.y * 0.035f), seed);
               // The drift factor runs from 0.35 to 1.25, so an alpha of 0.4 can peak at 0.5 in
               // the middle of the band.
               return vec4(glm::vec3(color), color.w * Smooth(0.0f, 1.0f, across) * (0.35f + 0.9f * drift));
           });
}

void Stars(SpritePainter& p, float above, float density, int seed) {
    constexpr float kCell = 9.0f;
    p.Fill([=](vec2 q) { return above - q.y; },
           [=](vec2 q) {
               const int cx = static_cast<int>(std::floor(q.x / kCell)), cy = static_cast<int>(std::floor(q.y / kCell));
               if (Hash(cx, cy, seed) > density) return vec4(0.0f);
               // The star keeps at least 1.8 texels from its cell's edges and its radius stays
               // under 1.5, so it never crosses into a neighbour and looking at one cell per point
               // is enough.
               vec2 star((cx + 0.2f + 0.6f * Hash(cx, cy, seed + 1)) * kCell, (cy + 0.2f + 0.6f * Hash(cx, cy, seed + 2)) * kCell);
               float size = 0.6f + 0.9f * Hash(cx, cy, seed + 3);
               float light = std::clamp(1.0f - glm::length(q - star) / size, 0.0f, 1.0f);
               float fade = Smooth(above, above + 60.0f, q.y);
               return vec4(0.9f, 0.93f, 1.0f, light * fade);
           });
}

void Vignette(SpritePainter& p, float strength) {
    const vec2 centre(p.width() * 0.5f, p.height() * 0.5f);
    p.Fill(Everywhere, [=](vec2 q) {
        // Scaled by the half size, the distance is 1 at the middle of an edge and about 1.41 in a
        // corner, where the darkening nearly reaches full strength.
        vec2 d = (q - centre) / centre;
        return vec4(0.0f, 0.0f, 0.0f, strength * Smooth(0.45f, 1.45f, glm::length(d)));
    });
}

float Figure(vec2 q, vec2 feet, float h, float reach, float lean) {
    // The sign of reach turns the figure; its size moves just the head, not the length of the
    // arms.
    const float facing = reach < 0 ? -1.0f : 1.0f;
    const vec2 hip = feet + vec2(lean * 0.05f * h, 0.47f * h);
    const vec2 chest = feet + vec2(lean * 0.15f * h, 0.72f * h);
    const vec2 shoulder = chest + vec2(0.0f, 0.03f * h);
    // Head sunk between the shoulders, pushed forward as they shamble.
    float d = sdf::Circle(q, chest + vec2((0.03f + 0.04f * std::abs(reach)) * h * facing, 0.15f * h), 0.075f * h);
    d = sdf::Union(d, sdf::Segment(q, hip, chest, 0.1f * h));
    d = sdf::Union(d, sdf::Box(q, hip - vec2(0.1f * h, 0.04f * h), hip + vec2(0.1f * h, 0.05f * h), 0.04f * h));
    d = sdf::Union(d, sdf::Segment(q, hip + vec2(-0.04f * h, 0.0f), feet + vec2(-0.09f * h, 0.03f * h), 0.055f * h));
    d = sdf::Union(d, sdf::Segment(q, hip + vec2(0.04f * h, 0.0f), feet + vec2(0.08f * h, 0.05f * h), 0.055f * h));
    // Feet.
    d = sdf::Union(d, sdf::Box(q, feet + vec2(-0.13f * h, 0.0f), feet + vec2(-0.02f * h, 0.04f * h), 0.015f * h));
    d = sdf::Union(d, sdf::Box(q, feet + vec2(0.04f * h, 0.02f * h), feet + vec2(0.15f * h, 0.06f * h), 0.015f * h));
    if (reach != 0.0f) {
        // Both arms stretched forward, one a little higher.
        d = sdf::Union(d, sdf::Segment(q, shoulder, shoulder + vec2(0.36f * h * facing, -0.03f * h), 0.042f * h));
        d = sdf::Union(d, sdf::Segment(q, shoulder - vec2(0.0f, 0.03f * h), shoulder + vec2(0.31f * h * facing, -0.11f * h), 0.042f * h));
    } else {
        d = sdf::Union(d, sdf::Segment(q, shoulder + vec2(-0.06f * h, 0.0f), hip + vec2(-0.12f * h, -0.04f * h), 0.042f * h));
        d = sdf::Union(d, sdf::Segment(q, shoulder + vec2(0.06f * h, 0.0f), hip + vec2(0.12f * h, -0.04f * h), 0.042f * h));
    }
    return d;
}

float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    const vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    const vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    // The sign of the winding, which makes the edge tests below positive inside for either order
    // of corners.
    const float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    // x gathers the smallest squared distance to an edge, y the smallest edge test, which is
    // positive only if the point is inside all three. Corners must be distinct, or an edge of zero
    // length divides by zero above.
    const vec2 d = glm::min(glm::min(vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                     vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                            vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

float Pine(vec2 q, vec2 base, float h) {
    const float w = 0.42f * h;
    float d = sdf::Box(q, base + vec2(-0.035f * h, 0.0f), base + vec2(0.035f * h, 0.3f * h));
    for (int tier = 0; tier < 3; ++tier) {
        // For h = 100 the tiers span 15 to 61, 39 to 80 and 63 to 99 above the base, overlapping
        // so that no trunk shows between them.
        float y0 = base.y + h * (0.15f + 0.24f * tier);
        float half = w * (1.0f - 0.26f * tier);
        float top = y0 + h * (0.46f - 0.05f * tier);
        d = sdf::Union(d, Triangle(q, vec2(base.x - half, y0), vec2(base.x + half, y0), vec2(base.x, top)));
    }
    return d;
}

float House(vec2 q, float x0, float x1, float ground, float wallHeight, float roofHeight) {
    const float eave = ground + wallHeight;
    float walls = sdf::Box(q, vec2(x0, ground - 2.0f), vec2(x1, eave));
    float roof = Triangle(q, vec2(x0 - 0.08f * (x1 - x0), eave), vec2(x1 + 0.08f * (x1 - x0), eave), vec2((x0 + x1) * 0.5f, eave + roofHeight));
    return sdf::Union(walls, roof);
}

void Parts::Add(vec2 min, vec2 max, SpritePainter::Shape shape) { parts.push_back({min, max, std::move(shape)}); }

float Parts::operator()(vec2 q) const {
    constexpr float kMargin = 3.0f;
    float d = 1000.0f;
    for (const Part& part : parts) {
        // Beyond the margin a part is ignored, so bounds drawn too tight cut its shape off. If no
        // part is near, the result stays 1000, well outside.
        if (q.x < part.min.x - kMargin || q.x > part.max.x + kMargin || q.y < part.min.y - kMargin || q.y > part.max.y + kMargin) continue;
        d = std::min(d, part.shape(q));
    }
    return d;
}

}  // namespace backdrop
