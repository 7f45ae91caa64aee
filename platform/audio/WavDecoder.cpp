/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. DecodeWav walks the chunks up to
 * the first data chunk, checks the format fields it collected, then converts sample by sample,
 * through Sample except for 16-bit PCM. The conversion relies on those checks: Sample does not
 * test its bit depth again, and the division into frames needs a block size above zero. Refusals
 * go through Fail, which throws.
 */
#include "platform/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tv {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the little-endian value byte by byte, so alignment and host byte order do not matter:
// 0x34 0x12 gives 0x1234.
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
    // Widened before shifting, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("not a playable WAV file: " + what); }

std::int16_t FromFloat(double v) {
    // clamp would pass a NaN through, and lround has no defined result for it.
    if (std::isnan(v)) return 0;
    // 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384 (16383.5 rounds away from zero).
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

std::int16_t Sample(const unsigned char* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = U32(p);
            std::memcpy(&f, &u, sizeof f);
            return FromFloat(f);
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
        double d;
        std::memcpy(&d, &u, sizeof d);
        return FromFloat(d);
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
        case 8: return static_cast<std::int16_t>((p[0] - 128) * 256);
        case 16: return static_cast<std::int16_t>(U16(p));
        case 24: return static_cast<std::int16_t>(U16(p + 1));  // the top two bytes
        default: return static_cast<std::int16_t>(U16(p + 2));  // 32
    }
}

}  // namespace

PcmSound DecodeWav(std::span<const unsigned char> bytes) {
    const unsigned char* b = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        Fail("no RIFF WAVE header");
    }
    bool haveFormat = false;
    std::uint16_t format = 0;
    int channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t frequency = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t at = 12;
    // Room for the 8-byte chunk header also keeps size - body from going below zero.
    while (at + 8 <= size && !data) {
        const unsigned char* chunk = b + at;
        const std::size_t chunkSize = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The declared size and the bytes present are tested separately, as a cut file can
            // declare more than it holds.
            if (chunkSize < 16 || available < 16) Fail("format chunk too short");
            format = U16(b + body);
            channels = U16(b + body + 2);
            frequency = U32(b + body + 4);
            blockAlign = U16(b + body + 12);
            bits = U16(b + body + 14);
            if (format == kFormatExtensible) {
                if (chunkSize < 40 || available < 40) Fail("extensible format chunk too short");
                format = U16(b + body + 24);  // the first two bytes of the sub-format id
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Fail("data before the format chunk");
            data = b + body;
            dataSize = std::min(chunkSize, available);
        }
        // A 5-byte chunk at 12 has its body at 20 and the next chunk at 26.
        at = body + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) Fail("no format chunk");
    if (!data) Fail("no data chunk");
    if (format != kFormatPcm && format != kFormatFloat) Fail("sample format " + std::to_string(format) + " is not PCM");
    const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32)
                                             : (bits == 32 || bits == 64);
    if (!bitsOk) Fail(std::to_string(bits) + "-bit samples");
    if (channels < 1 || channels > 2) Fail(std::to_string(channels) + " channels (mono or stereo play)");
    if (frequency < 1000 || frequency > 384000) Fail("sample rate " + std::to_string(frequency) + " Hz");
    // 16-bit stereo needs 2 * 16 / 8 = 4. With the checks above this also rules out 0, the divisor
    // below.
    if (blockAlign != channels * bits / 8) Fail("block size " + std::to_string(blockAlign) + " does not match the samples");

    PcmSound out;
    out.channels = channels;
    out.frequency = static_cast<int>(frequency);
    // Rounds down: 10 bytes in blocks of 4 make 2 frames, and the last 2 bytes are dropped.
    const std::size_t frames = dataSize / static_cast<std::size_t>(blockAlign);
    out.data.resize(frames * static_cast<std::size_t>(channels));
    const int step = bits / 8;
    if (format == kFormatPcm && bits == 16) {
        for (std::size_t i = 0; i < out.data.size(); ++i) out.data[i] = static_cast<std::int16_t>(U16(data + 2 * i));
    } else {
        for (std::size_t i = 0; i < out.data.size(); ++i) out.data[i] = Sample(data + i * step, format, bits);
    }
    return out;
}

}  // namespace tv
