#pragma once
// Draws every active canvas over the 3D scene.
namespace tv {
struct UiRenderer {
    static void Draw();
};
}  // namespace tv
