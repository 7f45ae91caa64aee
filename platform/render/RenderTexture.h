#pragma once
// An off-screen colour target a camera can draw into (the minimap), shown by the UI as an
// image. Render textures are named and live as long as the program; cameras and images share
// them by name. The GPU side is made on the first draw into it, never in headless runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class RenderTexture {
public:
    /// The render texture with this name; made with this size (pixels) when it does not exist.
    static std::shared_ptr<RenderTexture> Get(const std::string& name, int width = 256, int height = 256);
    /// The render texture with this name, or null.
    static std::shared_ptr<RenderTexture> Find(const std::string& name);

    explicit RenderTexture(std::string name, int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// New size in pixels (at least 1 × 1); the GPU side is made again on the next draw.
    void SetSize(int width, int height);

    /// OpenGL texture of the colour (RGBA8, bottom row first); 0 before the first draw into it.
    std::uint32_t textureId() const;
    /// RGBA rows, top row first, of what was last drawn into it; empty before the first draw.
    std::vector<unsigned char> ReadPixels() const;
    /// Binds it as the draw target, making the GPU side first if needed; false (logged once)
    /// when the driver refuses the frame buffer.
    bool BindForDrawing();

private:
    void Release();
    std::string name_;
    int width_;
    int height_;
    std::uint32_t framebuffer_ = 0;
    std::uint32_t color_ = 0;
    std::uint32_t depth_ = 0;
    std::uint32_t generation_ = 0;  // GPU context the objects belong to
    bool failed_ = false;
};

}  // namespace tv
