#pragma once
// Cuts an automation command line into words. Blanks (space, tab, carriage return, line feed)
// separate words; every other byte, control characters included, belongs to a word. A word
// that opens with a quote or a bracket is a JSON string, array or object and runs to its close,
// blanks included: `get "Main Camera"`, `set Menu Wiring.Offset [1, 2, 3]`.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace app {

/// A command line that cannot be cut into words.
class WordError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

bool IsBlank(char c);

/// The words of `line`. Throws WordError for an unterminated quote, an unclosed bracket, a
/// closing quote or bracket followed by something other than a blank, or brackets nested deeper
/// than tv::kMaxJsonDepth.
std::vector<std::string> SplitWords(std::string_view line);

/// Text for a message: at most 60 bytes of `text` (whole UTF-8 characters) in quotes, with "..."
/// when cut, so that a huge word never makes a huge answer.
std::string Quoted(std::string_view text);

// Readers of single words; each throws WordError naming `what` and the word.

/// A finite decimal number (an optional leading '+').
double Number(const std::string& text, const std::string& what);
/// A number that is whole and in [lowest, highest]; `unit` follows "whole number" in the message.
long long WholeNumber(const std::string& text, const std::string& what, long long lowest, long long highest,
                      const char* unit = "");
/// A number within the range of a float.
float Coordinate(const std::string& text, const std::string& what);
/// A PATH, TAG or NAME word: as written, or the text of a JSON string ("Main Camera").
std::string Name(const std::string& word);
/// A JSON value word, nested at most tv::kMaxJsonDepth deep.
nlohmann::json Value(const std::string& word);

}  // namespace app
