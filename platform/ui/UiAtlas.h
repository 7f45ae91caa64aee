#pragma once
// One RGBA texture's worth of texels (premultiplied alpha) shared by sprites and glyphs, packed
// in shelves, so most of a UI draws with one texture. When it is full it is cleared and filled
// again with what is drawn next; `generation` tells users their places are gone.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

class UiAtlas {
public:
    explicit UiAtlas(int size = 2048);

    /// Reserves w × h texels; false when they do not fit.
    bool Allocate(int w, int h, glm::ivec2* at);
    /// Copies premultiplied RGBA texels (top row first) to `at`.
    void Write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba);
    /// Forgets every place; a white block for plain quads stays at the start.
    void Clear();

    int size() const { return size_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::uint32_t generation() const { return generation_; }
    /// Texture coordinates of the middle of the white block.
    glm::vec2 whiteUv() const { return whiteUv_; }
    /// Rows written since the last call, [first, first + count); false when none.
    bool TakeDirtyRows(int* first, int* count);

private:
    int size_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyMin_, dirtyMax_;
    std::uint32_t generation_ = 0;
    glm::vec2 whiteUv_{0.0f};
};

}  // namespace tv
