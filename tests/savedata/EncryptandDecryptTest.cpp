/*
 * Pins down the text codec of the save values: encoding gives standard Base64 of ASCII text, with
 * a question mark for each character outside ASCII. Decoding skips white space by two rules, a
 * wide one around the text and a narrow one inside it, and answers malformed input with the empty
 * string. Tables of named cases feed the parameterized tests, and the plain tests cover round
 * trips and replacement characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "savedata/EncryptandDecrypt.h"

namespace {

// PrintTo makes GoogleTest show the case by its name instead of printing its strings; the two
// tables further down do the same, where the strings hold raw bytes.
struct Known {
    const char* name;
    std::string plain;
    std::string encoded;
    friend void PrintTo(const Known& c, std::ostream* os) { *os << c.name; }
};

class CodecKnownValues : public ::testing::TestWithParam<Known> {};

TEST_P(CodecKnownValues, EncodesToStandardBase64AndBack) {
    EncryptandDecrypt codec;
    EXPECT_EQ(codec.EnryptString(GetParam().plain), GetParam().encoded);
    EXPECT_EQ(codec.DecryptString(GetParam().encoded), GetParam().plain);
}

// One, two and three bytes end in two, one and no pads. For "2", byte 0x32, the bits 001100 and 10
// filled up to 100000 are 12 and 32, which gives "Mg" and two pads.
INSTANTIATE_TEST_SUITE_P(Codec, CodecKnownValues,
                         ::testing::Values(Known{"Empty", "", ""}, Known{"SeedLives", "2", "Mg=="},
                                           Known{"SeedZero", "0", "MA=="}, Known{"SeedPistol", "30", "MzA="},
                                           Known{"SeedRifle", "40", "NDA="}, Known{"SeedPower", "10", "MTA="},
                                           Known{"Negative", "-17", "LTE3"}, Known{"OneByte", "f", "Zg=="},
                                           Known{"TwoBytes", "fo", "Zm8="}, Known{"ThreeBytes", "foo", "Zm9v"},
                                           Known{"SixBytes", "foobar", "Zm9vYmFy"},
                                           Known{"HighAlphabet", "\x3e\x3f", "Pj8="}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Codec, EveryAsciiTextRoundTrips) {
    EncryptandDecrypt codec;
    std::string all;
    for (int c = 0; c < 128; ++c) all.push_back(static_cast<char>(c));
    for (std::size_t n = 0; n <= all.size(); n += 7) {
        // Takes the last n characters, with n = 0, 7, 14 up to 126. As 7 leaves a remainder of 1
        // when divided by 3, the lengths go through all three kinds of padding.
        const std::string text = all.substr(all.size() - n);
        EXPECT_EQ(codec.DecryptString(codec.EnryptString(text)), text) << "length " << n;
    }
    // The largest 32-bit signed number, the longest text a non-negative int can give.
    EXPECT_EQ(codec.DecryptString(codec.EnryptString("2147483647")), "2147483647");
}

// The replacement loses information on purpose of the format: encoding counts characters, so
// several bytes can become one question mark, while decoding replaces byte by byte.
TEST(Codec, CharactersOutsideAsciiAreStoredAsQuestionMarks) {
    EncryptandDecrypt codec;
    const std::string question = codec.EnryptString("?");
    EXPECT_EQ(codec.EnryptString("\xc3\xa9"), question) << "one two-byte character, one ?";
    EXPECT_EQ(codec.EnryptString("\xe2\x82\xac"), question) << "one three-byte character";
    EXPECT_EQ(codec.EnryptString("\xf0\x9f\x98\x80"), question) << "one four-byte character";
    EXPECT_EQ(codec.EnryptString("\xff"), question) << "a byte that is not UTF-8";
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(codec.DecryptString(codec.EnryptString("a\xe2\x82\xac" "b")), "a?b");
    // "/" is 63 and "w" is 48, which together make the byte 0xFF. The next line decodes to 0xFB
    // and 0xFF, hence two question marks.
    EXPECT_EQ(codec.DecryptString("/w=="), "?") << "a stored byte above 127";
    EXPECT_EQ(codec.DecryptString("+/8="), "??") << "\"+\" and \"/\" belong to the alphabet";
}

struct Malformed {
    const char* name;
    std::string text;
    friend void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }
};

class CodecMalformed : public ::testing::TestWithParam<Malformed> {};

// Bad input throws nothing, so a caller cannot tell it from a stored empty text.
TEST_P(CodecMalformed, DecodesToTheEmptyString) {
    EXPECT_EQ(EncryptandDecrypt().DecryptString(GetParam().text), "");
}

// Pads may stand only at the very end: "Mg==MzA=" fails although each half is valid alone. The
// lone bytes 0x85 and 0xA0 fail too, while the same characters in proper UTF-8 are accepted around
// the text in the table below.
INSTANTIATE_TEST_SUITE_P(
    Codec, CodecMalformed,
    ::testing::Values(Malformed{"LengthOne", "M"}, Malformed{"LengthThree", "Mg="}, Malformed{"LengthSix", "Mg==Mg"},
                      Malformed{"CharacterOutsideAlphabet", "Mg*="}, Malformed{"UrlSafeAlphabet", "-_8="},
                      Malformed{"NonAsciiByte", "M\xc3\xa9="}, Malformed{"ThreePads", "M==="},
                      Malformed{"OnlyPads", "===="}, Malformed{"PadInside", "Mg=A"},
                      Malformed{"PadBeforeAnotherGroup", "Mg==MzA="}, Malformed{"LengthWrongOnlyWithoutSpaces", "M g ="},
                      // Only ASCII blanks are skipped inside; only white space is skipped around.
                      Malformed{"NoBreakSpaceInside", "Mg\xc2\xa0=="},
                      Malformed{"ZeroWidthSpaceAround", "\xe2\x80\x8bMg=="},
                      Malformed{"MongolianVowelSeparatorAround", "Mg==\xe1\xa0\x8e"},
                      Malformed{"LoneNextLineByte", "Mg==\x85"}, Malformed{"LoneNoBreakSpaceByte", "\xa0Mg=="},
                      Malformed{"OverlongSpace", "\xc0\xa0Mg=="}, Malformed{"CutNoBreakSpace", "Mg==\xc2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Blank {
    const char* name;
    std::string utf8;
    friend void PrintTo(const Blank& c, std::ostream* os) { *os << c.name; }
};

class CodecWhiteSpaceAround : public ::testing::TestWithParam<Blank> {};

// Tries each kind of white space before, after, doubled on both sides together with blanks, and
// with no text at all.
TEST_P(CodecWhiteSpaceAround, IsSkipped) {
    EncryptandDecrypt codec;
    const std::string& w = GetParam().utf8;
    EXPECT_EQ(codec.DecryptString(w + "Mg=="), "2") << "before";
    EXPECT_EQ(codec.DecryptString("MzA=" + w), "30") << "after";
    EXPECT_EQ(codec.DecryptString(w + w + " MTA= " + w + w), "10") << "runs of it, mixed with blanks";
    EXPECT_EQ(codec.DecryptString(w), "") << "alone";
}

// Unicode's white space, and the byte-order mark an editor may put in front.
INSTANTIATE_TEST_SUITE_P(
    Codec, CodecWhiteSpaceAround,
    ::testing::Values(Blank{"Tab", "\t"}, Blank{"LineFeed", "\n"}, Blank{"VerticalTab", "\v"},
                      Blank{"FormFeed", "\f"}, Blank{"CarriageReturn", "\r"}, Blank{"Space", " "},
                      Blank{"NextLine", "\xc2\x85"}, Blank{"NoBreakSpace", "\xc2\xa0"},
                      Blank{"OghamSpaceMark", "\xe1\x9a\x80"}, Blank{"EnQuad", "\xe2\x80\x80"},
                      Blank{"ThinSpace", "\xe2\x80\x89"}, Blank{"HairSpace", "\xe2\x80\x8a"},
                      Blank{"LineSeparator", "\xe2\x80\xa8"}, Blank{"ParagraphSeparator", "\xe2\x80\xa9"},
                      Blank{"NarrowNoBreakSpace", "\xe2\x80\xaf"}, Blank{"MediumMathematicalSpace", "\xe2\x81\x9f"},
                      Blank{"IdeographicSpace", "\xe3\x80\x80"}, Blank{"ByteOrderMark", "\xef\xbb\xbf"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside the text ASCII white space may even separate the pads or break a group over two lines,
// whereas a no-break space in that place is malformed, as listed above.
TEST(Codec, WhiteSpaceInsideIsSkipped) {
    EncryptandDecrypt codec;
    EXPECT_EQ(codec.DecryptString("M g = ="), "2");
    EXPECT_EQ(codec.DecryptString("Mz\r\nA="), "30");
    EXPECT_EQ(codec.DecryptString("\tMTA=\n"), "10");
    EXPECT_EQ(codec.DecryptString(" \t\r\n"), "") << "white space alone is the empty text";
}

}  // namespace
