/*
 * Runs files built in memory through tv::DecodeWav and checks both outcomes: the samples that come
 * back, or the std::runtime_error that is thrown. Each suite is a table whose rows hold a whole
 * file and the result expected for it, with one test body applied to each row. The row's name
 * becomes the test name, so it must be unique in its table and hold only characters that
 * GoogleTest accepts there.
 */
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "WavBytes.h"
#include "platform/audio/WavDecoder.h"

namespace tvtest {
namespace {

// memcpy takes the bits of the float without breaking the aliasing rules, and Put32 then fixes
// their byte order whatever the host's is.
Bytes Floats32(std::initializer_list<float> v) {
    Bytes b;
    for (float f : v) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(b, u);
    }
    return b;
}

Bytes Floats64(std::initializer_list<double> v) {
    Bytes b;
    for (double d : v) {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        // The low half goes first, because the 64-bit value as a whole is little-endian too.
        Put32(b, static_cast<std::uint32_t>(u));
        Put32(b, static_cast<std::uint32_t>(u >> 32));
    }
    return b;
}

struct GoodCase {
    const char* name;
    Bytes file;
    int channels;
    int frequency;
    std::vector<std::int16_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodCase; without it a failure would dump the raw bytes of the row.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class WavDecodes : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavDecodes, ToSixteenBitFrames) {
    const GoodCase& c = GetParam();
    tv::PcmSound pcm = tv::DecodeWav(c.file);
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.frequency, c.frequency);
    EXPECT_EQ(pcm.data, c.expected);
}

// Expected values by format: 8-bit samples are centred on 128, so 255 gives (255 - 128) * 256 =
// 32512 and 0 gives -32768. The 24-bit and 32-bit forms keep the top two bytes, so FF 34 12
// becomes 0x1234. Floats scale by 32767 and round: 0.5 gives 16383.5, hence 16384, and -1 gives
// -32767, while 2.0 is held at 32767. The truncated stereo file claims 400 bytes but has 6; a
// frame takes 4, so one frame survives and the odd sample 3 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecodes,
    ::testing::Values(
        GoodCase{"Pcm16Mono", Wav16({0, 1000, -1000, 32767, -32768}), 1, 22050, {0, 1000, -1000, 32767, -32768}},
        GoodCase{"Pcm8IsUnsignedAroundHalf",
                 Riff({Chunk("fmt ", Format(1, 1, 8000, 8)), Chunk("data", Bytes{128, 255, 0})}), 1, 8000,
                 {0, 127 * 256, -32768}},
        GoodCase{"Pcm24KeepsTheTopBytes",
                 Riff({Chunk("fmt ", Format(1, 1, 44100, 24)), Chunk("data", Bytes{0xFF, 0x34, 0x12, 0x00, 0x00, 0x80})}),
                 1, 44100, {0x1234, -32768}},
        GoodCase{"Pcm32KeepsTheTopBytes",
                 Riff({Chunk("fmt ", Format(1, 1, 48000, 32)), Chunk("data", Bytes{0xFF, 0xFF, 0x34, 0x12})}), 1, 48000,
                 {0x1234}},
        GoodCase{"Float32ClampsOutOfRange",
                 Riff({Chunk("fmt ", Format(3, 1, 22050, 32)), Chunk("data", Floats32({0.5f, -1.0f, 2.0f}))}), 1, 22050,
                 {16384, -32767, 32767}},
        GoodCase{"Float64", Riff({Chunk("fmt ", Format(3, 1, 22050, 64)), Chunk("data", Floats64({-0.5}))}), 1, 22050,
                 {-16384}},
        GoodCase{"ExtensiblePcmStereo",
                 Riff({Chunk("fmt ", Format(1, 2, 22050, 16, true)), Chunk("data", Bytes{1, 0, 2, 0, 3, 0, 4, 0})}), 2,
                 22050, {1, 2, 3, 4}},
        GoodCase{"OddChunkBeforeDataIsPadded",
                 Riff({Chunk("fmt ", Format(1, 1, 22050, 16)), Chunk("LIST", Bytes{'a', 'b', 'c'}),
                       Chunk("data", Bytes{7, 0})}),
                 1, 22050, {7}},
        GoodCase{"TruncatedDataKeepsWholeFrames",
                 Riff({Chunk("fmt ", Format(1, 2, 22050, 16)), Chunk("data", Bytes{1, 0, 2, 0, 3, 0}, 400)}), 2, 22050,
                 {1, 2}},
        GoodCase{"EmptyDataIsAnEmptySound", Wav16({}), 1, 22050, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    Bytes file;
    const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class WavRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavRefuses, WithAMessageSayingWhy) {
    const BadCase& c = GetParam();
    try {
        tv::DecodeWav(c.file);
        // Reached only if DecodeWav returned. An exception of another type is not caught below, so
        // GoogleTest reports it as a failure as well.
        FAIL() << "decoded";
    } catch (const std::runtime_error& e) {
        // The row's message need only occur somewhere in the text, so the decoder may word the
        // rest freely.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Most rows spoil one thing in an otherwise plausible file, so that the message points at that
// fault. NotRiff still has WAVE in its place, for example, and the rows with a bad format carry a
// single data byte, less than a 16-bit frame, yet must be refused for their format.
INSTANTIATE_TEST_SUITE_P(
    Broken, WavRefuses,
    ::testing::Values(
        BadCase{"Empty", Bytes{}, "no RIFF WAVE header"},
        BadCase{"NotRiff", Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no RIFF WAVE header"},
        BadCase{"NoFormat", Riff({Chunk("data", Bytes{0, 0})}), "data before the format chunk"},
        BadCase{"NoData", Riff({Chunk("fmt ", Format(1, 1, 22050, 16))}), "no data chunk"},
        BadCase{"ShortFormat", Riff({Chunk("fmt ", Bytes{1, 0, 1, 0})}), "format chunk too short"},
        BadCase{"Compressed", Riff({Chunk("fmt ", Format(2, 1, 22050, 4)), Chunk("data", Bytes{0})}), "sample format 2"},
        BadCase{"TwelveBit", Riff({Chunk("fmt ", Format(1, 1, 22050, 12)), Chunk("data", Bytes{0})}), "12-bit"},
        BadCase{"SixChannels", Riff({Chunk("fmt ", Format(1, 6, 22050, 16)), Chunk("data", Bytes{0})}), "6 channels"},
        BadCase{"NoChannels", Riff({Chunk("fmt ", Format(1, 0, 22050, 16)), Chunk("data", Bytes{0})}), "0 channels"},
        BadCase{"ZeroRate", Riff({Chunk("fmt ", Format(1, 1, 0, 16)), Chunk("data", Bytes{0})}), "sample rate 0"},
        BadCase{"BlockSizeMismatch",
                [] {
                    Bytes f = Format(1, 1, 22050, 16);
                    // Byte 12 of the format body is the low byte of the block size, after fields
                    // of 2 + 2 + 4 + 4 bytes. Mono 16-bit needs 2 there.
                    f[12] = 3;
                    return Riff({Chunk("fmt ", f), Chunk("data", Bytes{0, 0})});
                }(),
                "block size 3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvtest
