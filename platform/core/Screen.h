#pragma once
// The drawing surface in pixels (origin bottom left). Headless runs keep 1280 × 720.
namespace tv {
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
};
}  // namespace tv
