#pragma once
// Breaks a text into lines for its rectangle: at "\n", and (when a width is given) at the last
// space that keeps the line inside it, or inside a word that alone is too long.
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Font;

/// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct TextLine {
    std::size_t begin = 0, end = 0;  ///< code points [begin, end), trailing spaces left out
    float width = 0.0f;              ///< pixels
};

struct TextBlock {
    std::u32string text;
    std::vector<TextLine> lines;
    float ascent = 0, descent = 0;  ///< pixels, descent negative
    float lineAdvance = 0;          ///< baseline to baseline, pixels
    /// From the top of the first line to the bottom of the last, pixels.
    float height() const { return lines.empty() ? 0.0f : ascent - descent + lineAdvance * static_cast<float>(lines.size() - 1); }
};

/// `scale` from Font::Scale; `maxWidth` ≤ 0 breaks only at "\n".
TextBlock LayoutText(const Font& font, float scale, std::string_view utf8, float maxWidth, float lineSpacing = 1.0f);
/// Width of code points [begin, end) with kerning, pixels.
float MeasureText(const Font& font, float scale, const std::u32string& text, std::size_t begin, std::size_t end);

}  // namespace tv
