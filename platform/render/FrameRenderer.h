#pragma once
// Draws one frame of the current scene (cameras, meshes, sky, particles) and the UI on top
// into the current window's back buffer.
namespace tv {
struct FrameRenderer {
    static void Draw();
};
}  // namespace tv
