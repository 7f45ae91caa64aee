#pragma once
// Draws every active canvas over the 3D scene, in sort order, as batched textured quads: one
// atlas texture for glyphs and small sprites, and a texture each for big sprites. Publishes
// its draw calls and triangles to Stats.
namespace tv {
struct UiRenderer {
    static void Draw();
};
}  // namespace tv
