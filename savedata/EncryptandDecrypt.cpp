/*
 * Turns text into padded Base64 and back, with no key involved. Encoding first reduces the text to
 * ASCII, then packs three bytes into four digits. Decoding trims Unicode white space at the ends,
 * drops ASCII blanks inside, checks length, padding and digits, and only then unpacks. ASCII text
 * survives the round trip unchanged; other characters come back as "?". The object holds no state,
 * so one codec can serve many values.
 */
#include "savedata/EncryptandDecrypt.h"

#include <array>
#include <cstdint>

#include "platform/scenefile/Fields.h"

TV_REGISTER_COMPONENT(EncryptandDecrypt) {}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts the alphabet at compile time: 'A' gives 0, 'a' 26, '/' 63. Other bytes, '=' among them,
// give -1, which DecryptString relies on to reject them.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    else return 0;
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
    // below within bounds.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

/// Unicode's white space (U+0009-000D, U+0020, U+0085, U+00A0, U+1680, U+2000-200A, U+2028,
/// U+2029, U+202F, U+205F, U+3000) and the byte-order mark U+FEFF that an editor may put in front.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

/// Whether the n bytes at s[i] are one UTF-8 sequence (shortest form) of a white-space character.
bool IsWhiteSpaceAt(std::string_view s, std::size_t i, std::size_t n) {
    if (n == 1) return static_cast<unsigned char>(s[i]) < 0x80 && IsWhiteSpace(static_cast<unsigned char>(s[i]));
    if (Utf8Length(s, i) != n) return false;
    // The shift leaves the lead byte's payload: 5 bits for two bytes, 4 for three, 3 for four. E2
    // 80 A8 starts as 2, becomes 0x80, then 0x2028, a line separator.
    char32_t c = static_cast<unsigned char>(s[i]) & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // Indexed by sequence length. Utf8Length lets some overlong three- and four-byte forms
    // through, and this lower bound turns them away.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    return c >= kShortest[n] && IsWhiteSpace(c);
}

/// The text without the white space at both ends.
std::string_view TrimWhiteSpace(std::string_view s) {
    for (;;) {
        if (s.empty()) return s;
        const auto lead = static_cast<unsigned char>(s.front());
        const std::size_t n = lead < 0x80 ? 1 : Utf8Length(s, 0);
        if (n == 0 || !IsWhiteSpaceAt(s, 0, n)) break;
        s.remove_prefix(n);
    }
    while (!s.empty()) {
        // The last character starts at the last byte that is not a continuation byte.
        std::size_t start = s.size() - 1;
        while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        // A malformed tail fails this test too, so trimming stops there and the bytes stay for
        // DecryptString to reject.
        if (!IsWhiteSpaceAt(s, start, s.size() - start)) break;
        s.remove_suffix(s.size() - start);
    }
    return s;
}

// A valid multi-byte sequence becomes a single "?", while an invalid byte becomes one of its own,
// so the loop always advances.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        const std::size_t n = Utf8Length(text, i);
        out.push_back('?');
        i += n ? n : 1;
    }
    return out;
}

}  // namespace

std::string EncryptandDecrypt::EnryptString(std::string_view strEncrypted) const {
    const std::string bytes = ToAscii(strEncrypted);
    std::string out;
    // Dividing before multiplying rounds up to whole groups: 2 bytes give 4 digits, 4 bytes give
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    // One byte left over yields two digits and "==", two yield three digits and "=". "30" is
    // 0x333000 here, split into 12, 51 and 0, hence "MzA=".
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], rest == 2 ? kAlphabet[(v >> 6) & 63] : '=', '='};
    }
    return out;
}

// Malformed input gives an empty string, just as empty input does, so a caller cannot tell them
// apart by the result.
std::string EncryptandDecrypt::DecryptString(std::string_view encrString) const {
    std::string digits;
    digits.reserve(encrString.size());
    for (char c : TrimWhiteSpace(encrString)) {
        if (!IsBase64Space(c)) digits.push_back(c);
    }
    // Padding is required: "MzA" without its "=" is refused.
    if (digits.size() % 4 != 0) return {};
    std::size_t pad = 0;
    while (pad < digits.size() && digits[digits.size() - 1 - pad] == '=') ++pad;
    if (pad > 2) return {};
    const std::size_t data = digits.size() - pad;
    for (std::size_t i = 0; i < data; ++i) {
        if (kDecode[static_cast<unsigned char>(digits[i])] < 0) return {};  // "=" inside falls here too
    }
    std::string out;
    out.reserve(data * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < data; ++i) {
        // High bits shifted out of acc are already spent, as fewer than 8 stay pending. For
        // "MzA=", 12 and 51 yield '3' with 4 bits left, then 0 yields '0'; the last 2 bits are
        // dropped.
        acc = (acc << 6) | static_cast<std::uint32_t>(kDecode[static_cast<unsigned char>(digits[i])]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            const auto byte = static_cast<unsigned char>((acc >> bits) & 0xFF);
            out.push_back(byte > 127 ? '?' : static_cast<char>(byte));
        }
    }
    return out;
}
