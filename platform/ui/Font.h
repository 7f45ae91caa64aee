#pragma once
// A TrueType font read with stb_truetype: metrics for laying out text and glyph coverage
// bitmaps for the glyph atlas. Sizes are pixels per em.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Font {
public:
    /// DejaVu Sans, or DejaVu Sans Bold (from fonts-dejavu-core). Null, with one error in the
    /// log, when the file cannot be read.
    static const Font* Get(bool bold);

    /// Throws std::runtime_error when `bytes` hold no usable font.
    explicit Font(std::string bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Font units to pixels for a size in pixels per em.
    float Scale(float pixelsPerEm) const;
    float ascent(float scale) const { return static_cast<float>(ascent_) * scale; }    ///< above the baseline, pixels
    float descent(float scale) const { return static_cast<float>(descent_) * scale; }  ///< below it, negative
    float lineHeight(float scale) const { return static_cast<float>(ascent_ - descent_ + lineGap_) * scale; }
    float Advance(char32_t c, float scale) const;
    float Kern(char32_t left, char32_t right, float scale) const;

    struct Bitmap {
        int width = 0, height = 0;
        int left = 0;  ///< from the pen to the bitmap's left edge, pixels
        int top = 0;   ///< from the baseline up to the bitmap's top edge, pixels
        std::vector<std::uint8_t> coverage;  ///< width × height, top row first
    };
    Bitmap Rasterize(char32_t c, float scale) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace tv
