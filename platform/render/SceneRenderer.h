#pragma once
// Draws the 3D scene: every enabled camera, render-texture cameras first, then by depth; each
// clears its viewport, draws the opaque meshes (static batches, instanced repeated meshes,
// posed figures), the sky behind them, blob shadows, particles and world canvases. Publishes draw calls and
// triangles to Stats (the UI drawn after it adds its own). Without a GPU context (headless) it
// draws nothing. Leaves depth test, face culling, blending and scissor off and the screen bound.
namespace tv {
struct SceneRenderer {
    static void Draw();
};
}  // namespace tv
