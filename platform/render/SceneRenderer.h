#pragma once
// Draws the 3D scene: every enabled camera in depth order (render-target cameras first), the
// sky, meshes, particles and shadows. Publishes draw calls and triangles to Stats.
namespace tv {
struct SceneRenderer {
    static void Draw();
};
}  // namespace tv
