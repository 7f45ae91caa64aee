/*
 * Loads the two DejaVu faces on demand and answers metric and bitmap queries through stb_truetype.
 * Get() hands out one shared Font per weight, whose constructor parses the bytes and reads the
 * vertical metrics. Advance, Kern and Rasterize turn characters into glyph indices through one
 * cache in Impl, and the metric caches hold unscaled font units, so an entry serves text of any
 * size.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace tv {
namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

struct Font::Impl {
    // info points into these bytes, so they must stay unchanged and in place as long as it is
    // used.
    std::string bytes;
    stbtt_fontinfo info{};
    // Look-ups into the font's tables are slow next to a hash map; texts are laid out every frame.
    mutable std::unordered_map<char32_t, int> glyphs;
    mutable std::unordered_map<char32_t, int> advances;
    mutable std::unordered_map<std::uint64_t, int> kerning;

    int Glyph(char32_t c) const {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second;
        // A character the font lacks yields index 0, the font's missing-glyph shape, and that
        // answer is cached too.
        int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        glyphs.emplace(c, g);
        return g;
    }
};

const Font* Font::Get(bool bold) {
    static std::unique_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a failed attempt is not repeated and its error is logged once;
        // later calls return null.
        tried[i] = true;
        std::string path = std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        try {
            if (!in) throw std::runtime_error("cannot read it");
            fonts[i] = std::make_unique<Font>(bytes.str());
        } catch (const std::exception& e) {
            Log::Error("font " + path + ": " + e.what() + " (install fonts-dejavu-core); texts are not drawn");
        }
    }
    return fonts[i].get();
}

Font::Font(std::string bytes) : impl_(std::make_unique<Impl>()) {
    impl_->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(impl_->bytes.data());
    // Empty input has no header to read, so it takes the same error path as an unrecognised file.
    int offset = impl_->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset)) throw std::runtime_error("not a TrueType font");
    stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
}

Font::~Font() = default;

float Font::Scale(float pixelsPerEm) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, pixelsPerEm); }

float Font::Advance(char32_t c, float scale) const {
    auto it = impl_->advances.find(c);
    if (it == impl_->advances.end()) {
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, impl_->Glyph(c), &advance, &lsb);
        it = impl_->advances.emplace(c, advance).first;
    }
    return static_cast<float>(it->second) * scale;
}

float Font::Kern(char32_t left, char32_t right, float scale) const {
    // The left character fills the high 32 bits and the right one the low 32, so \"AV\" and \"VA\"
    // get separate entries.
    std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    auto it = impl_->kerning.find(key);
    if (it == impl_->kerning.end()) {
        int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Glyph(left), impl_->Glyph(right));
        it = impl_->kerning.emplace(key, k).first;
    }
    return static_cast<float>(it->second) * scale;
}

Font::Bitmap Font::Rasterize(char32_t c, float scale) const {
    Bitmap b;
    int g = impl_->Glyph(c);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, g, scale, scale, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    // stb_truetype's y runs downwards from the baseline: a box from y0 = -12 to y1 = 3 is 15 high
    // with its top 12 above the baseline.
    b.top = -y0;
    // A space has an empty box; it returns a 0 × 0 bitmap without coverage, though its advance
    // still counts.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    b.coverage.resize(static_cast<std::size_t>(b.width) * b.height);
    stbtt_MakeGlyphBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale, g);
    return b;
}

}  // namespace tv
