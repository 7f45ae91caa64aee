/*
 * Packs rectangles left to right on shelves in one RGBA buffer, each new shelf starting past the
 * tallest piece of the one before. Callers reserve a place with Allocate, fill it with Write and
 * fetch the changed rows through TakeDirtyRows. Places are not freed singly: Clear alone gives
 * room back, and it raises the generation so that stored coordinates can be seen as stale.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace tv {
namespace {
constexpr int kGap = 1;    // empty texels between neighbours, so filtering never reads one
constexpr int kWhite = 4;  // the white block's side
}  // namespace

UiAtlas::UiAtlas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size * 4, 0) {
    dirtyMin_ = size_;
    dirtyMax_ = 0;
    Clear();
}

void UiAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    // Every row counts as dirty, since the wiped ones must reach the texture too.
    dirtyMin_ = 0;
    dirtyMax_ = size_;
    glm::ivec2 at;
    Allocate(kWhite, kWhite, &at);
    std::vector<std::uint8_t> white(kWhite * kWhite * 4, 255);
    Write(at, kWhite, kWhite, white.data());
    // The block lies at (1, 1) and is 4 wide, so its middle is (3, 3), where filtering meets only
    // white.
    whiteUv_ = (glm::vec2(at) + glm::vec2(kWhite * 0.5f)) / static_cast<float>(size_);
}

bool UiAtlas::Allocate(int w, int h, glm::ivec2* at) {
    if (w <= 0 || h <= 0 || w + kGap > size_ || h + kGap > size_) return false;
    if (shelfX_ + w + kGap > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kGap > size_) return false;
    *at = {shelfX_ + kGap, shelfY_ + kGap};
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h + kGap);
    return true;
}

void UiAtlas::Write(glm::ivec2 at, int w, int h, const std::uint8_t* rgba) {
    for (int y = 0; y < h; ++y) {
        std::memcpy(&pixels_[(static_cast<std::size_t>(at.y + y) * size_ + at.x) * 4], rgba + static_cast<std::size_t>(y) * w * 4,
                    static_cast<std::size_t>(w) * 4);
    }
    dirtyMin_ = std::min(dirtyMin_, at.y);
    dirtyMax_ = std::max(dirtyMax_, at.y + h);
}

bool UiAtlas::TakeDirtyRows(int* first, int* count) {
    if (dirtyMax_ <= dirtyMin_) return false;
    *first = dirtyMin_;
    *count = dirtyMax_ - dirtyMin_;
    // An empty range is stored inverted, so the min and max in Write are right from the next piece
    // on.
    dirtyMin_ = size_;
    dirtyMax_ = 0;
    return true;
}

}  // namespace tv
