/*
 * Turns UTF-8 into code points and splits them into measured lines in one greedy pass. LayoutText
 * decodes first, so the begin and end of each line index code points in block.text, not bytes of
 * the input. It walks the text with a running width and the last space seen, and MeasureText gives
 * the exact width once a line's ends are known.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"

namespace tv {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many bytes follow: 0xC3 >> 5 is 6, so one. A stray
        // continuation byte such as 0xA9 fits no pattern and gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for 0xC3 0xA9 the mask is 0x1F, leaving 3, and
        // the loop yields (3 << 6) | 0x29 = 0xE9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips the lead byte alone, so a good character right after it is still decoded.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

float MeasureText(const Font& font, float scale, const std::u32string& text, std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) w += font.Kern(text[i - 1], text[i], scale);
        w += font.Advance(text[i], scale);
    }
    return w;
}

TextBlock LayoutText(const Font& font, float scale, std::string_view utf8, float maxWidth, float lineSpacing) {
    TextBlock block;
    block.text = DecodeUtf8(utf8);
    block.ascent = font.ascent(scale);
    block.descent = font.descent(scale);
    block.lineAdvance = font.lineHeight(scale) * lineSpacing;
    const std::u32string& t = block.text;

    auto push = [&](std::size_t begin, std::size_t end) {
        while (end > begin && t[end - 1] == U' ') --end;
        block.lines.push_back({begin, end, MeasureText(font, scale, t, begin, end)});
    };
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::u32string::npos;  // the last break chance in this line
    float width = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c == U'\n') {
            push(lineStart, i);
            lineStart = i + 1;
            lastSpace = std::u32string::npos;
            width = 0;
            continue;
        }
        float w = font.Advance(c, scale) + (i > lineStart ? font.Kern(t[i - 1], c, scale) : 0.0f);
        // Spaces never cause a break, as push trims them at the line's end. The first character of
        // a line stays even when it alone is too wide.
        if (maxWidth > 0 && c != U' ' && i > lineStart && width + w > maxWidth) {
            if (lastSpace != std::u32string::npos) {
                push(lineStart, lastSpace);
                lineStart = lastSpace + 1;
            } else {
                push(lineStart, i);  // one word wider than the line: break inside it
                lineStart = i;
            }
            while (lineStart < i && t[lineStart] == U' ') ++lineStart;
            lastSpace = std::u32string::npos;
            // The characters carried over are measured afresh, and c loses its kerning if it now
            // starts the line.
            width = MeasureText(font, scale, t, lineStart, i);
            w = font.Advance(c, scale) + (i > lineStart ? font.Kern(t[i - 1], c, scale) : 0.0f);
        }
        if (c == U' ') lastSpace = i;
        width += w;
    }
    // Runs for empty text too, giving one empty line; a final "\n" likewise adds an empty last
    // line.
    push(lineStart, t.size());
    return block;
}

}  // namespace tv
