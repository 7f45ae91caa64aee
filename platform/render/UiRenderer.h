#pragma once
// Draws every active canvas over the 3D scene, in sort order, as batched textured quads: one
// atlas texture for glyphs and small sprites, and a texture each for big sprites. Publishes
// its draw calls and triangles to Stats.
namespace tv {
class Camera;
struct UiRenderer {
    static void Draw();
    /// The world canvases on the camera's layers, each at its object's position facing the
    /// camera, depth-tested against what the camera has drawn; into the camera's viewport, as
    /// the scene renderer leaves it.
    static void DrawWorld(const Camera& camera);
};
}  // namespace tv
