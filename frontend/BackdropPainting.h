#pragma once
// Brushes for the front end's painted pictures (loading backgrounds, the menu backdrop): noise,
// gradients, glows, fog and the silhouettes the scenes are built from. Everything paints onto a
// SpritePainter in its texel space (y up, (0, 0) the bottom left corner). Shapes are signed
// distances in texels, negative inside; those made of many parts skip the parts whose bounds
// are far from the point, so a picture costs a few passes over its texels.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/SpritePainter.h"

namespace backdrop {

using glm::vec2;
using glm::vec4;
using tv::SpritePainter;

/// Painted size of a full-screen picture: a quarter of the 1280 × 720 reference, drawn filtered.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

/// A colour, opaque unless said otherwise.
inline vec4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

/// A value in [0, 1) fixed by a lattice point and a seed.
float Hash(int x, int y, int seed);
/// Smooth value noise in [0, 1]; features about one unit apart.
float Noise(vec2 p, int seed);
/// Four octaves of Noise, in [0, 1].
float Fbm(vec2 p, int seed);

/// Colours by height, (height, colour) in rising order.
using Stops = std::vector<std::pair<float, vec4>>;
/// The colour at height `y`, blended between the stops around it.
vec4 Ramp(const Stops& stops, float y);

/// Covers the whole picture.
float Everywhere(vec2);
/// Everything below a line of height `base` that wanders by ±`amplitude` every ~1/`frequency` texels.
SpritePainter::Shape Ridge(float base, float amplitude, float frequency, int seed);

/// The sky: a vertical ramp over the whole picture.
void Sky(SpritePainter& p, Stops stops);
/// A soft round light: `color` at the centre fading to nothing at `radius`.
void Glow(SpritePainter& p, vec2 centre, float radius, vec4 color);
/// A band of drifting fog between heights `low` and `high`, densest in its middle.
void Fog(SpritePainter& p, float low, float high, vec4 color, int seed);
/// Scattered stars above height `above`, fading towards it.
void Stars(SpritePainter& p, float above, float density, int seed);
/// Darkens the corners so the middle (where texts stand) draws the eye.
void Vignette(SpritePainter& p, float strength);

/// A standing figure with its feet at `feet`, `height` texels tall. `reach` > 0 stretches the
/// arms forward (a zombie; the sign is the facing), 0 lets them hang (a person).
float Figure(vec2 q, vec2 feet, float height, float reach, float lean = 0.0f);
/// A triangle (any winding).
float Triangle(vec2 q, vec2 a, vec2 b, vec2 c);
/// A pine: trunk and three tiers of needles, `height` tall from `base`.
float Pine(vec2 q, vec2 base, float height);
/// A house: walls from x0 to x1 standing on `ground`, with a gabled roof.
float House(vec2 q, float x0, float x1, float ground, float wallHeight, float roofHeight);

/// Many shapes of one colour, each with the bounds it can touch (min, max corners).
struct Parts {
    struct Part {
        vec2 min, max;
        SpritePainter::Shape shape;
    };
    std::vector<Part> parts;
    void Add(vec2 min, vec2 max, SpritePainter::Shape shape);
    /// The union of the parts near `q` (far away: a large distance).
    float operator()(vec2 q) const;
};

}  // namespace backdrop
