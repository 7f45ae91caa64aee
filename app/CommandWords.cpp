/*
 * Cuts a command line into raw words and turns single words into values. SplitWords looks only at
 * a word's first character to choose between a bare word, a string and a bracketed value, and
 * leaves quotes and escapes in place; Name and Value decode them later through the JSON parser.
 * Failures are thrown as WordError, with the offending text shortened by Quoted.
 */
#include "app/CommandWords.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/scenefile/Fields.h"

namespace app {
namespace {

constexpr std::size_t kShownBytes = 60;

// Where the JSON string that opens at `start` (a quote) closes, or npos.
std::size_t StringEnd(std::string_view line, std::size_t start) {
    // A backslash skips the byte after it, so in "a\"b" the inner quote does not close the string.
    // A backslash at the very end runs past the line and gives npos.
    for (std::size_t i = start + 1; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            return i;
        }
    }
    return std::string_view::npos;
}

// Where the array or object that opens at `start` closes; brackets inside strings do not count.
std::size_t BracketEnd(std::string_view line, std::size_t start) {
    // Both kinds of bracket share one depth, so [1} is cut as a word here; the parser in Value
    // refuses it.
    int depth = 0;
    for (std::size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            i = StringEnd(line, i);
            if (i == std::string_view::npos) throw WordError("unterminated quote in " + Quoted(line.substr(start)));
        } else if (c == '[' || c == '{') {
            if (++depth > tv::kMaxJsonDepth) {
                throw WordError("a value nested deeper than " + std::to_string(tv::kMaxJsonDepth) + " levels");
            }
        } else if (c == ']' || c == '}') {
            if (--depth == 0) return i;
        }
    }
    throw WordError("not valid JSON: unclosed " + std::string(1, line[start]) + " in " + Quoted(line.substr(start)));
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) return words;
        const std::size_t start = i;
        const char c = line[i];
        // Quotes and brackets count only at a word's start: a"b c" is two bare words.
        if (c == '"' || c == '[' || c == '{') {
            std::size_t end = c == '"' ? StringEnd(line, start) : BracketEnd(line, start);
            if (end == std::string_view::npos) throw WordError("unterminated quote in " + Quoted(line.substr(start)));
            i = end + 1;
            if (i < line.size() && !IsBlank(line[i])) {
                throw WordError("expected a blank after " + Quoted(line.substr(start, i - start)));
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) ++i;
        }
        words.emplace_back(line.substr(start, i - start));
    }
}

std::string Quoted(std::string_view text) {
    if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
    // Leaves room for the three dots, then steps back off UTF-8 continuation bytes. With a
    // three-byte character at bytes 56 to 58, size goes from 57 to 56 and the character is dropped
    // whole.
    std::size_t size = kShownBytes - 3;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return "\"" + std::string(text.substr(0, size)) + "...\"";
}

double Number(const std::string& text, const std::string& what) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no leading '+', so one is skipped; "+-5" keeps its plus and is therefore
    // refused.
    if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) throw WordError(what + " is out of range, got " + Quoted(text));
    // `end` short of `last` catches "12x"; from_chars also reads "inf" and "nan", which the finite
    // test turns away.
    if (ec != std::errc() || end != last || !std::isfinite(v)) {
        throw WordError(what + " must be a number, got " + Quoted(text));
    }
    return v;
}

long long WholeNumber(const std::string& text, const std::string& what, long long lowest, long long highest,
                      const char* unit) {
    const double v = Number(text, what);
    // The value is judged, not the spelling: "1e3" and "5.0" pass as 1000 and 5, while "2.5"
    // fails.
    if (v != std::floor(v) || v < static_cast<double>(lowest) || v > static_cast<double>(highest)) {
        throw WordError(what + " must be a whole number" + unit + " from " + std::to_string(lowest) + " to " +
                        std::to_string(highest) + ", got " + Quoted(text));
    }
    return static_cast<long long>(v);
}

float Coordinate(const std::string& text, const std::string& what) {
    const double v = Number(text, what);
    // Checked while still a double, since 1e39 is a fine double but does not fit a float.
    if (std::abs(v) > std::numeric_limits<float>::max()) throw WordError(what + " is out of range, got " + Quoted(text));
    return static_cast<float>(v);
}

std::string Name(const std::string& word) {
    // A bare word is returned untouched, backslashes included; only a quoted one has its escapes
    // decoded.
    if (word.empty() || word[0] != '"') return word;
    try {
        return nlohmann::json::parse(word).get<std::string>();
    } catch (const std::exception&) {
        throw WordError("not a valid quoted name: " + Quoted(word));
    }
}

nlohmann::json Value(const std::string& word) {
    // Tested before parsing, so a value that is too deep is never built.
    if (tv::FindTooDeepJson(word) != std::string::npos) {
        throw WordError("a value nested deeper than " + std::to_string(tv::kMaxJsonDepth) + " levels");
    }
    try {
        return nlohmann::json::parse(word);
    } catch (const std::exception&) {
        throw WordError("not valid JSON: " + Quoted(word));
    }
}

}  // namespace app
