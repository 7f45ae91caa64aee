#pragma once
// Turns laid-out canvases into textured, coloured triangles in screen pixels, batched by
// texture: images (plain, nine-sliced or filled) and texts (with shadow and outline), in
// drawing order. Needs no graphics context, so it runs in tests and benchmarks; UiRenderer
// uploads the result and draws it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Sprites.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiLayout.h"

namespace tv {

class Image;
class Text;
struct UiFrame;

struct UiVertex {
    glm::vec2 position;        ///< pixels, origin bottom left
    glm::vec2 uv;              ///< texture coordinates, v = 0 the texture's top row
    std::uint8_t color[4];     ///< straight RGBA
};

/// A run of triangles sharing a texture: 0 is the atlas, i > 0 is textures[i − 1].
struct UiBatch {
    int texture = 0;
    std::uint32_t first = 0;  ///< first vertex
    std::uint32_t count = 0;  ///< vertices, three per triangle
};

/// A sprite too big for the atlas, drawn from a texture of its own; or a render texture.
struct UiTextureRef {
    std::string name;
    const SpriteImage* image = nullptr;
    std::uint32_t revision = 0;
    std::string renderTexture;  ///< a render texture's name (image is null then)
};

struct UiDrawData {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    std::vector<UiTextureRef> textures;
    /// With batches split by canvas: each canvas's first batch, in the frame's order (a canvas
    /// that drew nothing has the next one's), so each can be placed on its own.
    std::vector<std::size_t> canvasBatches;
};

class UiDrawList {
public:
    explicit UiDrawList(int atlasSize = 2048);

    /// Everything the frame shows, in order; the atlas gains what it lacked. `splitByCanvas`
    /// starts each canvas's triangles in batches of their own (world canvases).
    const UiDrawData& Build(const UiFrame& frame, bool splitByCanvas = false);
    const UiDrawData& data() const { return data_; }
    UiAtlas& atlas() { return atlas_; }

    /// Sprites up to this size share the atlas; bigger ones get their own texture.
    static constexpr int kAtlasSpriteLimit = 256;

private:
    struct Placed {
        int texture = 0;
        glm::vec2 uv0{0.0f}, uv1{0.0f};  // top left, bottom right
        std::uint32_t revision = 0;
        std::uint32_t generation = 0;
    };
    struct Glyph {
        glm::vec2 uv0{0.0f}, uv1{0.0f};
        int width = 0, height = 0, left = 0, top = 0;
    };
    bool BuildOnce(const UiFrame& frame);
    void AddImage(const Image& image, const UiLayout& layout);
    void AddText(const Text& text, const UiLayout& layout);
    bool PlaceSprite(const std::string& name, const SpriteImage& sprite, std::uint32_t revision, Placed* out);
    const Glyph* GlyphFor(bool bold, int pixels, char32_t c);
    void Quad(int texture, glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, const std::uint8_t color[4]);

    UiAtlas atlas_;
    UiDrawData data_;
    std::unordered_map<std::string, Placed> sprites_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    bool full_ = false;  // the atlas ran out during this build
    bool split_ = false, newBatch_ = false;
};

}  // namespace tv
