#pragma once
// Paints sprites in code: shapes given as signed distances (in texels, negative inside) are
// filled with smooth edges and laid over each other. Used for the built-in UI sprites; the game
// may use it for its own (loading-screen backgrounds) and register the result with Sprites.
//
//   SpritePainter p(128, 128);
//   p.Fill([](glm::vec2 q) { return sdf::Circle(q, {64, 64}, 60); }, glm::vec4(1));
//   Sprites::Register("my/dot", p.Finish());
#include <functional>

#include <glm/glm.hpp>

#include "platform/ui/Sprites.h"

namespace tv {

namespace sdf {
// Coordinates are texels with y up, (0, 0) the bottom left corner of the sprite.
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
/// A rectangle from `min` to `max` with corners rounded by `radius`.
float Box(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius = 0.0f);
/// A stroke of half-width `radius` from a to b with round ends.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
/// A closed polygon (any shape, no self-crossings).
float Polygon(glm::vec2 p, std::initializer_list<glm::vec2> points);
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }
}  // namespace sdf

class SpritePainter {
public:
    using Shape = std::function<float(glm::vec2)>;
    using Paint = std::function<glm::vec4(glm::vec2)>;

    SpritePainter(int width, int height);
    /// Lays a shape over what is painted; `softness` widens the edge (texels), for shadows.
    void Fill(const Shape& shape, glm::vec4 color, float softness = 1.0f);
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    /// The picture as a sprite (top row first).
    SpriteImage Finish(glm::vec4 border = glm::vec4(0.0f), float pixelsPerUnit = 1.0f) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    std::vector<glm::vec4> texels_;  // straight alpha, bottom row first
};

/// A white `size` × `size` icon over a soft shadow a little below it, so it reads on light and
/// dark buttons; an Image's colour tints it.
SpriteImage ShadowedIcon(const SpritePainter::Shape& shape, int size = 128);

}  // namespace tv
