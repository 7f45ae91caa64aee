/*
 * Turns a laid-out UI frame into a vertex list cut into batches by texture. Build walks the
 * canvases and their elements in frame order, and AddImage and AddText emit their rectangles
 * through Quad, which extends the last batch while the texture stays the same; later quads lie
 * over earlier ones, so this order must be kept. Sprites and glyphs enter the atlas when first
 * drawn and are found again through sprites_ and glyphs_. A full atlas only sets full_; Build then
 * empties the atlas and both maps and runs the frame a second time.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace tv {
namespace {

void ToBytes(glm::vec4 c, std::uint8_t out[4]) {
    // Clamped first, because a value outside 0 to 1 would not fit a byte; 0.5 becomes 127.5 and
    // rounds to 128.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

constexpr int kMaxTextPixels = 400;  // larger glyphs would crowd the atlas out

}  // namespace

UiDrawList::UiDrawList(int atlasSize) : atlas_(atlasSize) {}

const UiDrawData& UiDrawList::Build(const UiFrame& frame, bool splitByCanvas) {
    split_ = splitByCanvas;
    if (!BuildOnce(frame)) {
        // Full: start the atlas again with only what this frame shows.
        atlas_.Clear();
        // Both maps hold coordinates in the old atlas. Glyphs are reused without a generation
        // check, so glyphs_ must be emptied whenever the atlas is cleared.
        sprites_.clear();
        glyphs_.clear();
        if (!BuildOnce(frame)) {
            static bool warned = false;
            if (!warned) Log::Warning("the UI atlas cannot hold everything on the screen at once: some texts or sprites are left out");
            warned = true;
        }
    }
    return data_;
}

bool UiDrawList::BuildOnce(const UiFrame& frame) {
    data_.vertices.clear();
    data_.batches.clear();
    data_.textures.clear();
    data_.canvasBatches.clear();
    full_ = false;
    for (const UiCanvasLayout& canvas : frame.canvases) {
        if (split_) {
            // The index of this canvas's first batch. newBatch_ stops its first quad from joining
            // the previous canvas's batch; a canvas that draws nothing shares its index with the
            // next one.
            data_.canvasBatches.push_back(data_.batches.size());
            newBatch_ = true;
        }
        for (std::size_t i = canvas.first; i < canvas.first + canvas.count; ++i) {
            const UiElement& e = frame.elements[i];
            for (const auto& c : e.object->components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (const auto* image = dynamic_cast<const Image*>(c.get())) {
                    AddImage(*image, e.layout);
                } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
                    AddText(*text, e.layout);
                }
            }
        }
    }
    return !full_;
}

// Appends two triangles. `min` is the bottom left corner on screen, where y points up, but uv0
// belongs to the top left of the picture, as v grows downwards; hence min.y is paired with uv1.y.
void UiDrawList::Quad(int texture, glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, const std::uint8_t color[4]) {
    if (data_.batches.empty() || data_.batches.back().texture != texture || newBatch_) {
        data_.batches.push_back({texture, static_cast<std::uint32_t>(data_.vertices.size()), 0});
        newBatch_ = false;
    }
    auto v = [&](float x, float y, float u, float w) {
        data_.vertices.push_back({{x, y}, {u, w}, {color[0], color[1], color[2], color[3]}});
    };
    v(min.x, min.y, uv0.x, uv1.y);
    v(max.x, min.y, uv1.x, uv1.y);
    v(min.x, max.y, uv0.x, uv0.y);
    v(min.x, max.y, uv0.x, uv0.y);
    v(max.x, min.y, uv1.x, uv1.y);
    v(max.x, max.y, uv1.x, uv0.y);
    data_.batches.back().count += 6;
}

bool UiDrawList::PlaceSprite(const std::string& name, const SpriteImage& sprite, std::uint32_t revision, Placed* out) {
    // A larger sprite gets a texture of its own, listed once per name and frame. Texture numbers
    // are the list index plus one, since 0 is the atlas. The list keeps a pointer to the caller's
    // image, so the draw data must be used before that sprite is registered again.
    if (sprite.width > kAtlasSpriteLimit || sprite.height > kAtlasSpriteLimit) {
        std::size_t i = 0;
        while (i < data_.textures.size() && data_.textures[i].name != name) ++i;
        if (i == data_.textures.size()) data_.textures.push_back({name, &sprite, revision});
        out->texture = static_cast<int>(i) + 1;
        out->uv0 = {0, 0};
        out->uv1 = {1, 1};
        return true;
    }
    auto it = sprites_.find(name);
    // A hit needs both numbers: the revision changes when the sprite is replaced, the generation
    // when the atlas is cleared.
    if (it != sprites_.end() && it->second.revision == revision && it->second.generation == atlas_.generation()) {
        *out = it->second;
        return true;
    }
    glm::ivec2 at;
    if (!atlas_.Allocate(sprite.width, sprite.height, &at)) {
        full_ = true;
        return false;
    }
    std::vector<std::uint8_t> premultiplied(sprite.rgba.size());
    for (std::size_t i = 0; i < sprite.rgba.size(); i += 4) {
        unsigned a = sprite.rgba[i + 3];
        // Adding 127 rounds the division: 100 at alpha 129 gives 13027 / 255 = 51, where plain
        // division would give 50.
        for (int c = 0; c < 3; ++c) premultiplied[i + c] = static_cast<std::uint8_t>((sprite.rgba[i + c] * a + 127) / 255);
        premultiplied[i + 3] = static_cast<std::uint8_t>(a);
    }
    atlas_.Write(at, sprite.width, sprite.height, premultiplied.data());
    float size = static_cast<float>(atlas_.size());
    Placed p;
    p.uv0 = glm::vec2(at) / size;
    p.uv1 = glm::vec2(at + glm::ivec2(sprite.width, sprite.height)) / size;
    p.revision = revision;
    p.generation = atlas_.generation();
    sprites_[name] = p;
    *out = p;
    return true;
}

void UiDrawList::AddImage(const Image& image, const UiLayout& layout) {
    glm::vec4 color = image.drawColor();
    UiRect r = layout.screen();
    float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (color.w <= 0.0f || r.width() <= 0.0f || r.height() <= 0.0f || fill <= 0.0f) return;
    std::uint8_t bytes[4];
    ToBytes(color, bytes);

    if (!image.texture.empty()) {
        // Render textures hold their bottom row first, sprites their top row.
        const std::string key = "rendertexture:" + image.texture;
        std::size_t i = 0;
        while (i < data_.textures.size() && data_.textures[i].name != key) ++i;
        if (i == data_.textures.size()) data_.textures.push_back({key, nullptr, 0, image.texture});
        // With uv0.y = 1, Quad gives the lower edge v = 0, the texture's first row.
        Quad(static_cast<int>(i) + 1, r.min, r.max, {0, 1}, {1, 0}, bytes);
        return;
    }

    const SpriteImage* sprite = nullptr;
    Placed place;
    if (!image.sprite.empty()) {
        std::uint32_t revision = 0;
        sprite = Sprites::Find(image.sprite, &revision);
        // On failure full_ is set, so leaving the image out here leads to Build's second try.
        if (sprite && !PlaceSprite(image.sprite, *sprite, revision, &place)) return;
    }
    if (!sprite) place.uv0 = place.uv1 = atlas_.whiteUv();  // a plain rectangle (also for a missing sprite)

    if (sprite && image.preserveAspect) {
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        glm::vec2 size = r.size(), c = r.center();
        // Here the rectangle is too wide for the picture: a square sprite in 200 x 100 shrinks to
        // 100 x 100 about the centre.
        if (size.x / size.y > aspect) {
            size.x = size.y * aspect;
        } else {
            size.y = size.x / aspect;
        }
        r = {c - size * 0.5f, c + size * 0.5f};
    }
    const bool sliced = sprite && sprite->sliced() && !image.preserveAspect;
    if (fill < 1.0f) {
        // Sliced sprites shrink and keep their ends; others are cut off like a revealed picture.
        if (image.fillMethod == FillMethod::Horizontal) {
            r.max.x = r.min.x + r.width() * fill;
            // Trims the picture in step with the rectangle, so it is not squeezed: at 0.25 the
            // left quarter shows.
            if (!sliced) place.uv1.x = place.uv0.x + (place.uv1.x - place.uv0.x) * fill;
        } else {
            r.max.y = r.min.y + r.height() * fill;
            // The bottom part stays: uv1.y is the lower edge, so the upper coordinate moves
            // towards it.
            if (!sliced) place.uv0.y = place.uv1.y - (place.uv1.y - place.uv0.y) * fill;
        }
    }
    if (!sliced) {
        Quad(place.texture, r.min, r.max, place.uv0, place.uv1, bytes);
        return;
    }

    // Nine slices: borders keep their drawn size (texels / pixelsPerUnit canvas units), shrunk
    // evenly when the rectangle is smaller than both borders together.
    glm::vec2 unit = glm::abs(layout.scale) / sprite->pixelsPerUnit;
    // Texels become pixels: a border of 16 with 2 texels per unit, at a scale of 1.5, is drawn 12
    // pixels wide.
    float left = sprite->border.x * unit.x, right = sprite->border.z * unit.x;
    float bottom = sprite->border.y * unit.y, top = sprite->border.w * unit.y;
    if (left + right > r.width()) {
        // Two borders of 12 pixels in a width of 16 are scaled by 2/3 to 8 each, which leaves no
        // middle.
        float k = r.width() / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height()) {
        float k = r.height() / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const glm::vec2 uvSize = place.uv1 - place.uv0;
    const float tw = static_cast<float>(sprite->width), th = static_cast<float>(sprite->height);
    const float xs[4] = {r.min.x, r.min.x + left, r.max.x - right, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + bottom, r.max.y - top, r.max.y};
    // The texture lines use the full border even when the drawn one was shrunk, so corners are
    // scaled down, not cropped.
    const float us[4] = {place.uv0.x, place.uv0.x + sprite->border.x / tw * uvSize.x, place.uv1.x - sprite->border.z / tw * uvSize.x,
                         place.uv1.x};
    // From the bottom up; v grows downwards.
    const float vs[4] = {place.uv1.y, place.uv1.y - sprite->border.y / th * uvSize.y, place.uv0.y + sprite->border.w / th * uvSize.y,
                         place.uv0.y};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Cells without area, such as a side whose border is 0, add no vertices.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            Quad(place.texture, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y + 1]}, {us[x + 1], vs[y]}, bytes);
        }
    }
}

const UiDrawList::Glyph* UiDrawList::GlyphFor(bool bold, int pixels, char32_t c) {
    // Bold sits in bit 63, the pixel size starts at bit 32 and the code point fills the low 32
    // bits, so the parts do not overlap while the size stays within kMaxTextPixels.
    std::uint64_t key = (static_cast<std::uint64_t>(bold) << 63) | (static_cast<std::uint64_t>(pixels) << 32) | c;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    const Font* font = Font::Get(bold);
    if (!font) return nullptr;
    Font::Bitmap b = font->Rasterize(c, font->Scale(static_cast<float>(pixels)));
    Glyph g;
    g.width = b.width;
    g.height = b.height;
    g.left = b.left;
    g.top = b.top;
    // A glyph with an empty bitmap takes no atlas room but is still cached, so it is not
    // rasterized again.
    if (b.width > 0) {
        glm::ivec2 at;
        if (!atlas_.Allocate(b.width, b.height, &at)) {
            full_ = true;
            return nullptr;
        }
        // White with coverage as alpha, premultiplied.
        std::vector<std::uint8_t> rgba(b.coverage.size() * 4);
        for (std::size_t i = 0; i < b.coverage.size(); ++i) std::fill_n(&rgba[i * 4], 4, b.coverage[i]);
        atlas_.Write(at, b.width, b.height, rgba.data());
        float size = static_cast<float>(atlas_.size());
        g.uv0 = glm::vec2(at) / size;
        g.uv1 = glm::vec2(at + glm::ivec2(b.width, b.height)) / size;
    }
    return &glyphs_.emplace(key, g).first->second;
}

void UiDrawList::AddText(const Text& text, const UiLayout& layout) {
    if (text.text.empty()) return;
    glm::vec4 color = text.drawColor();
    if (color.w <= 0.0f) return;
    const Font* font = Font::Get(text.bold);
    if (!font) return;
    const float unit = std::abs(layout.scale.y);  // pixels per canvas unit
    // Whole pixel sizes let texts of nearly the same size share cached glyphs: 32 units at 1.5
    // become 48.
    int pixels = static_cast<int>(std::lround(text.fontSize * unit));
    if (pixels < 1) return;
    pixels = std::min(pixels, kMaxTextPixels);
    const float scale = font->Scale(static_cast<float>(pixels));
    const UiRect r = layout.screen();
    const TextBlock block = LayoutText(*font, scale, text.text, text.wrap ? r.width() : 0.0f, text.lineSpacing);

    const int anchor = static_cast<int>(text.alignment);
    // Relies on the order of TextAnchor: MiddleRight is 5, which gives row 1 and column 2.
    const int row = anchor / 3, column = anchor % 3;  // upper / middle / lower, left / centre / right
    // The upper edge of the whole block. Text taller than the rectangle therefore runs over its
    // bottom, its top, or both when centred.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + block.height() * 0.5f : r.min.y + block.height();
    const float firstBaseline = top - block.ascent;

    // Draws the whole block once, shifted by `offset` pixels. The passes share one layout, so
    // shadow, outline and text line up.
    auto pass = [&](glm::vec2 offset, glm::vec4 c) {
        std::uint8_t bytes[4];
        ToBytes(c, bytes);
        for (std::size_t li = 0; li < block.lines.size(); ++li) {
            const TextLine& line = block.lines[li];
            float x0 = column == 0 ? r.min.x : column == 1 ? r.center().x - line.width * 0.5f : r.max.x - line.width;
            // Whole pixels: glyph bitmaps are made for pixel positions and stay crisp there.
            float baseline = std::round(firstBaseline - block.lineAdvance * static_cast<float>(li));
            float pen = 0;
            for (std::size_t i = line.begin; i < line.end; ++i) {
                char32_t ch = block.text[i];
                // Kerning and advance add up as in MeasureText; otherwise line.width would not
                // match what is drawn, and centred or right-aligned lines would shift.
                if (i > line.begin) pen += font->Kern(block.text[i - 1], ch, scale);
                const Glyph* g = GlyphFor(text.bold, pixels, ch);
                // Without a font or atlas room the rest of this pass is dropped; in the second
                // case full_ tells Build.
                if (!g) return;
                if (g->width > 0) {
                    glm::vec2 min(std::round(x0 + pen) + static_cast<float>(g->left) + offset.x,
                                  baseline + static_cast<float>(g->top - g->height) + offset.y);
                    Quad(0, min, min + glm::vec2(g->width, g->height), g->uv0, g->uv1, bytes);
                }
                pen += font->Advance(ch, scale);
            }
        }
    };
    // The shadow goes first, to lie lowest. Its alpha is multiplied by the text's so both fade
    // together; an offset of (2, -2) at 1.5 pixels per unit becomes (3, -3).
    if (text.shadowColor.w > 0.0f) {
        pass(glm::round(text.shadowOffset * unit), text.shadowColor * glm::vec4(1, 1, 1, color.w));
    }
    if (text.outlineColor.w > 0.0f && text.outlineWidth > 0.0f) {
        float w = std::max(1.0f, text.outlineWidth * unit);
        glm::vec4 c = text.outlineColor * glm::vec4(1, 1, 1, color.w);
        // Eight copies, 45 degrees apart on a circle of radius w, form the outline, so an outlined
        // text costs nine times the quads of a plain one, before any shadow.
        for (int k = 0; k < 8; ++k) {
            float a = glm::radians(45.0f * static_cast<float>(k));
            pass(w * glm::vec2(std::cos(a), std::sin(a)), c);
        }
    }
    pass({0, 0}, color);
}

}  // namespace tv
